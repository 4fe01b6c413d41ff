/*
 * Takes a service's entry out of its world's table by id, once; id 0 marks a registration that
 * holds nothing.
 */
#include "engine/core/ServiceRegistration.h"

#include <algorithm>

namespace engine {

void ServiceRegistration::reset() {
  if (id_ == 0) return;
  if (std::shared_ptr<ServiceTable> table = table_.lock()) {
    auto& e = table->entries;
    e.erase(std::remove_if(e.begin(), e.end(), [&](const ServiceTable::Entry& x) { return x.id == id_; }), e.end());
  }
  table_.reset();
  id_ = 0;
}

}  // namespace engine

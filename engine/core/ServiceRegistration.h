#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subsystem;

// The services registered with one world: one object per type, in registration order.
// One address per service type, so a look-up compares pointers rather than type names (it runs
// many times a frame).
template <class T>
struct ServiceKey {
  static constexpr char id = 0;
};

struct ServiceTable {
  struct Entry {
    const void* key;  // &ServiceKey<T>::id
    void* service;
    Subsystem* subsystem;  // the same object when it takes the frame calls, else nullptr
    uint64_t id;
  };
  std::vector<Entry> entries;
  uint64_t nextId = 1;
};

// Keeps one service registered with a world while it lives: its destructor unregisters it.
// Kept next to the service (declared after it), so a service is never reachable once it is
// gone; when the world goes first the registration just expires.
class ServiceRegistration {
 public:
  ServiceRegistration() = default;
  ServiceRegistration(std::weak_ptr<ServiceTable> table, uint64_t id) : table_(std::move(table)), id_(id) {}
  ~ServiceRegistration() { reset(); }
  ServiceRegistration(ServiceRegistration&& other) noexcept
      : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}
  ServiceRegistration& operator=(ServiceRegistration&& other) noexcept {
    if (this != &other) {
      reset();
      table_ = std::move(other.table_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ServiceRegistration(const ServiceRegistration&) = delete;
  ServiceRegistration& operator=(const ServiceRegistration&) = delete;

  // Unregisters now (nothing when already done or when the world is gone).
  void reset();
  bool active() const { return id_ != 0 && !table_.expired(); }

 private:
  std::weak_ptr<ServiceTable> table_;
  uint64_t id_ = 0;
};

}  // namespace engine

/*
 * Walks up the parents and overwrites each stored version that differs, so a repeated call without
 * changes returns false.
 */
#include "engine/physics2d/ChainVersions.h"

#include "engine/core/SceneObject.h"

namespace engine {

bool ChainVersions::update(const SceneObject& object, const SceneObject* stop) {
  bool changed = false;
  std::size_t n = 0;
  for (const SceneObject* p = &object; p && p != stop; p = p->parent(), ++n) {
    uint64_t v = p->transformVersion();
    if (n == versions_.size()) {
      versions_.push_back(v);
      changed = true;
    } else if (versions_[n] != v) {
      versions_[n] = v;
      changed = true;
    }
  }
  // The chain got shorter; entries left behind would be compared when it grows again.
  if (n != versions_.size()) {
    versions_.resize(n);
    changed = true;
  }
  return changed;
}

}  // namespace engine

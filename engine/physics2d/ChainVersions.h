#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;

// The transform versions of an object and its parents, the object first, as last seen. A move,
// a scale or a re-parenting bumps the version of the object it happens to, at its own place in
// the chain, so comparing the versions one by one catches every change of world placement (a
// sum of them would miss a re-parenting that swaps a parent for one with a lower version).
class ChainVersions {
 public:
  // Compares the chain from `object` up to, not including, `stop` (nullptr: the scene root)
  // with the one seen last and records it. True when they differ.
  bool update(const SceneObject& object, const SceneObject* stop = nullptr);

 private:
  std::vector<uint64_t> versions_;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// The one shared random generator. Integers are drawn in [min, max) (max excluded), floats in
// [min, max] with both ends reachable. The generator's raw 32-bit output is fixed by its
// definition; the mapping to ranges is ours (the standard distributions differ between C++
// libraries), so one seed gives the same draws on every platform.
class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
  void seed(uint32_t seed) { engine_.seed(seed); }
  // Uniform integer in [min, max); returns min when max <= min.
  int range(int min, int max);
  // Uniform float in [min, max], both ends included.
  float range(float min, float max);
  // Uniform float in [0, 1].
  float value();
  // A point uniformly inside the unit sphere.
  glm::vec3 insideUnitSphere();
  // The generator's next raw 32-bit output.
  uint32_t next() { return static_cast<uint32_t>(engine_()); }
  // Index of a uniformly chosen element, or -1 for an empty list.
  int pickIndex(std::size_t count);
  template <class T>
  const T* pick(const std::vector<T>& list) {
    int i = pickIndex(list.size());
    return i < 0 ? nullptr : &list[static_cast<std::size_t>(i)];
  }

 private:
  std::mt19937 engine_;
};

}  // namespace engine

#include "engine/core/Random.h"

#include <glm/geometric.hpp>

namespace engine {

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Multiply-and-shift maps a 32-bit draw onto [0, span); draws from the short last stretch
  // that would favour low values are redrawn, so every value is equally likely.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  uint64_t scaled = uint64_t{next()} * span;
  if ((scaled & 0xffffffffu) < span) {
    const uint64_t threshold = (uint64_t{1} << 32) % span;
    while ((scaled & 0xffffffffu) < threshold) scaled = uint64_t{next()} * span;
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(scaled >> 32));
}

float Random::value() {
  // Dividing by the largest draw makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(next()) / static_cast<double>(std::mt19937::max()));
}

float Random::range(float min, float max) {
  float t = value();
  float v = min + (max - min) * t;
  if (t >= 1.0f) return max;
  return v;
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    // One statement per draw: the order in which a call's arguments are evaluated differs
    // between compilers, and with it which coordinate gets which draw. z, y, x is the order
    // seeded runs have always had on the desktop.
    const float z = range(-1.f, 1.f);
    const float y = range(-1.f, 1.f);
    const float x = range(-1.f, 1.f);
    const glm::vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

int Random::pickIndex(std::size_t count) {
  if (count == 0) return -1;
  return range(0, static_cast<int>(count));
}

}  // namespace engine

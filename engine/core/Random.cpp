#include "engine/core/Random.h"

#include <glm/geometric.hpp>

namespace engine {

int Random::range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
  return static_cast<int>(dist(engine_));
}

float Random::value() {
  // Dividing by the largest draw makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max()));
}

float Random::range(float min, float max) {
  float t = value();
  float v = min + (max - min) * t;
  if (t >= 1.0f) return max;
  return v;
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    glm::vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

int Random::pickIndex(std::size_t count) {
  if (count == 0) return -1;
  return range(0, static_cast<int>(count));
}

}  // namespace engine

#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Random.h"

// Where the pickup spawners drop: a random x in [left, right] (both ends included) at the fixed
// drop height above the playfield.
inline glm::vec3 pickupDropPoint(engine::Random& random, float left, float right) {
  return {random.range(left, right), 24.f, 1.f};
}

#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Record.h"

namespace Velorra::Types {

// One point of a VLRMovingObject's path: an offset from the object's starting local position
// and the seconds to wait on arrival there.
struct Waypoint {
  glm::vec2 waypoint{0.f, 0.f};
  float waitTime = 0.f;

  static void describe(engine::RecordInfo<Waypoint>& r) {
    r.field("waypoint", &Waypoint::waypoint).field("waitTime", &Waypoint::waitTime, 0.f, 1e6f);
  }
};

}  // namespace Velorra::Types

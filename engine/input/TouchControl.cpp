#include "engine/input/TouchControl.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/TouchControls.h"

namespace engine {

bool TouchControl::contains(glm::vec2 p) const {
  return std::fabs(p.x - center.x) <= size.x * 0.5f && std::fabs(p.y - center.y) <= size.y * 0.5f;
}

void TouchControl::onActivate() {
  if (auto* service = world().service<TouchControls>()) service->add(this);
}

void TouchControl::onDeactivate() {
  reset();
  if (auto* service = world().service<TouchControls>()) service->remove(this);
}

}  // namespace engine

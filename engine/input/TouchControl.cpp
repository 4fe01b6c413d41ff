/*
 * Tests points against the control's placed rectangle and keeps the control registered with the
 * TouchControls service while it is active.
 */
#include "engine/input/TouchControl.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/TouchControls.h"

namespace engine {

bool TouchControl::contains(glm::vec2 p) const {
  const glm::vec2 c = placedCenter();
  // Points exactly on an edge count as inside.
  return std::fabs(p.x - c.x) <= size.x * 0.5f && std::fabs(p.y - c.y) <= size.y * 0.5f;
}

void TouchControl::onActivate() {
  if (auto* service = world().service<TouchControls>()) service->add(this);
}

void TouchControl::onDeactivate() {
  // Resets even when there is no service.
  reset();
  if (auto* service = world().service<TouchControls>()) service->remove(this);
}

}  // namespace engine

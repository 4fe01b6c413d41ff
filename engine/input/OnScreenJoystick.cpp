/*
 * Converts the finger that holds the stick into a knob offset and two axis values, then merges
 * those values into outputs shared with other controls.
 */
#include "engine/input/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

void OnScreenJoystick::track(const std::vector<Touch>& touches) {
  // Touches come oldest first, so the next held finger takes over when the first one lifts.
  auto held = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return !t.lifted; });
  // A range of zero would divide by zero below, so it counts as released.
  if (held == touches.end() || range <= 0.f) {
    reset();
    return;
  }
  glm::vec2 offset = held->position - placedCenter();
  const float length = glm::length(offset);
  if (length > range) offset *= range / length;
  knob_ = offset;
  const float m = std::min(length / range, 1.f);
  // The cap of 0.99 keeps the divisor 1 - dz above zero. With range 70 and dead zone 0.15, a
  // finger 35 pixels to the right gives m = 0.5 and an axis value of 0.35 / 0.85, about 0.41.
  const float dz = std::clamp(deadZone, 0.f, 0.99f);
  if (m <= dz || length <= 0.f) {
    value_ = {0.f, 0.f};
    return;
  }
  // Radial dead zone, rescaled so the edge of the range is still 1.
  const float scaled = (m - dz) / (1.f - dz);
  const glm::vec2 dir = offset / std::max(glm::length(offset), 1e-6f);
  value_ = {dir.x * scaled, -dir.y * scaled};
}

void OnScreenJoystick::contribute(Outputs& out) const {
  auto put = [&](const std::string& name, float v) {
    if (name.empty()) return;
    float& slot = out.axes[name];
    // The larger deflection wins when controls share an axis; a tie keeps the earlier value.
    if (std::fabs(v) > std::fabs(slot)) slot = v;
  };
  put(axisName, value_.x);
  put(verticalAxisName, value_.y);
}

void OnScreenJoystick::reset() {
  knob_ = {0.f, 0.f};
  value_ = {0.f, 0.f};
}

void OnScreenJoystick::describe(TypeInfo<OnScreenJoystick>& t) {
  t.name("OnScreenJoystick")
      .field("center", &OnScreenJoystick::center)
      .field("anchor", &OnScreenJoystick::anchor)
      .field("size", &OnScreenJoystick::size)
      .field("axisName", &OnScreenJoystick::axisName)
      .field("verticalAxisName", &OnScreenJoystick::verticalAxisName)
      .field("range", &OnScreenJoystick::range)
      .field("deadZone", &OnScreenJoystick::deadZone)
      .field("backgroundSprite", &OnScreenJoystick::backgroundSprite)
      .field("knobSprite", &OnScreenJoystick::knobSprite)
      .state("knob", &OnScreenJoystick::knob_)
      .state("value", &OnScreenJoystick::value_);
}

}  // namespace engine

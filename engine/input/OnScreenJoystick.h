#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/TypeInfo.h"
#include "engine/input/TouchControl.h"
#include "engine/render/SpriteRef.h"

namespace engine {

// An on-screen joystick: the first finger that touches down in its rectangle drags the knob
// up to `range` pixels from the centre; the axes are the knob's offset over the range, zero
// inside the dead zone and rescaled past it so they still reach 1. Lifting the finger puts
// the knob back in the centre. Drives the touch-control axis `axisName` ("Horizontal",
// right positive) and, when set, `verticalAxisName` (up positive).
class OnScreenJoystick : public TouchControl {
 public:
  std::string axisName = "Horizontal";
  std::string verticalAxisName;
  float range = 70.f;      // reference pixels of knob travel
  float deadZone = 0.15f;  // of the range, 0..1
  SpriteRef backgroundSprite = "joystick_base";
  SpriteRef knobSprite = "joystick_knob";

  OnScreenJoystick() { size = {260.f, 260.f}; }

  // The knob's offset from the centre, reference pixels (y down).
  glm::vec2 knobOffset() const { return knob_; }
  // The axes now: x right, y up, each in [-1, 1].
  glm::vec2 value() const { return value_; }

  void track(const std::vector<Touch>& touches) override;
  void contribute(Outputs& out) const override;
  void reset() override;

  static void describe(TypeInfo<OnScreenJoystick>& t);

 private:
  glm::vec2 knob_{0.f};
  glm::vec2 value_{0.f};
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Turns its object about its own z axis (the view axis): a continuous spin, or a sweep back and
// forth around the start angle.
class RotateControl : public engine::Component {
 public:
  // True: spin at 1000 degrees per second; false: sweep.
  bool isNormal = false;
  // Seconds of each sweep after the first (half-length) one.
  float TimeToRotate = 0.6f;
  // Sweep speed, degrees per second.
  float Speed = 30.f;

  void onFirstFrame() override;
  void onFrame() override;

  static void describe(engine::TypeInfo<RotateControl>& t);

 private:
  void turn(float degrees);

  float timeDirection = 0.3f;
  int direction = 1;
};

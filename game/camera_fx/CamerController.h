#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Pans its object left and right with the arrow keys between two limits.
class CamerController : public engine::Component {
 public:
  // World units per second.
  float speed = 0.f;
  // The left pan runs only while x > clampLeft, the right one only while x < clampRight.
  float clampLeft = 0.f;
  float clampRight = 0.f;

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(engine::TypeInfo<CamerController>& t);

 private:
  float cameraX = 0.f;
};

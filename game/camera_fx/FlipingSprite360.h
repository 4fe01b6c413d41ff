#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Turns its object about its own x, y and z axes (those switched on), Speed degrees per physics
// step each, so a paused game holds it still.
class FlipingSprite360 : public engine::Component {
 public:
  bool X = false;
  bool Y = false;
  bool Z = false;
  // Degrees per physics step.
  float Speed = 1.f;

  void onPhysicsStep() override;

  static void describe(engine::TypeInfo<FlipingSprite360>& t);
};

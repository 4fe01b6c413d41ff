/*
 * Applies up to three turns per physics step through turnAboutOwnAxis, without scaling Speed by
 * time.
 */
#include "game/camera_fx/FlipingSprite360.h"

#include "engine/core/SceneObject.h"
#include "game/camera_fx/SelfTurn.h"

void FlipingSprite360::onPhysicsStep() {
  engine::SceneObject& o = object();
  // The order matters when several axes are on: each turn starts from the rotation the one before
  // it left.
  if (X) turnAboutOwnAxis(o, {1.f, 0.f, 0.f}, Speed);
  if (Y) turnAboutOwnAxis(o, {0.f, 1.f, 0.f}, Speed);
  if (Z) turnAboutOwnAxis(o, {0.f, 0.f, 1.f}, Speed);
}

void FlipingSprite360::describe(engine::TypeInfo<FlipingSprite360>& t) {
  t.name("FlipingSprite360")
      .field("X", &FlipingSprite360::X)
      .field("Y", &FlipingSprite360::Y)
      .field("Z", &FlipingSprite360::Z)
      .field("Speed", &FlipingSprite360::Speed, -3600.f, 3600.f);
}

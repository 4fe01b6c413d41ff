/*
 * Scales three fixed rates by the frame's time and applies them as successive turns.
 */
#include "game/camera_fx/RotateFlareHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/camera_fx/SelfTurn.h"

void RotateFlareHolder::onFrame() {
  const float dt = time().deltaTime;
  engine::SceneObject& o = object();
  // A 0.02 s frame gives -1.2 degrees here; the next turn uses the axes this one leaves.
  turnAboutOwnAxis(o, {0.f, 1.f, 0.f}, -60.f * dt);
  turnAboutOwnAxis(o, {1.f, 0.f, 0.f}, -30.f * dt);
  turnAboutOwnAxis(o, {0.f, 0.f, 1.f}, -12.f * dt);
}

void RotateFlareHolder::describe(engine::TypeInfo<RotateFlareHolder>& t) { t.name("RotateFlareHolder"); }

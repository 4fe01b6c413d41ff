#include "game/player/CameraShake.h"

#include "engine/core/World.h"

void CameraShake::onCreate() {
  if (!camTransform) camTransform.reset(&object());
}

void CameraShake::onFrame() {
  // No game time passes while paused: the view holds still instead of drifting.
  if (time().deltaTime <= 0.f) return;
  settle();
  if (shakeDuration > 0.f) {
    engine::SceneObject& cam = *camTransform;
    // The camera looks along z: only x and y show.
    glm::vec3 r = random().insideUnitSphere() * shakeAmount;
    rest_ = cam.localPosition();
    cam.setLocalPosition(rest_ + glm::vec3(r.x, r.y, 0.f));
    shaken_ = cam.localPosition();
    shaking_ = true;
    startRoutine(SettleAfterDrawing());
    shakeDuration -= time().deltaTime * decreaseFactor;
  } else {
    shakeDuration = 0.f;
  }
}

engine::Routine CameraShake::SettleAfterDrawing() {
  co_await engine::endOfFrame();
  settle();
}

// A shake switched off mid-way leaves the camera at rest.
void CameraShake::onDeactivate() { settle(); }

void CameraShake::settle() {
  if (!shaking_) return;
  shaking_ = false;
  engine::SceneObject* cam = camTransform.get();
  if (!cam) return;
  glm::vec3 p = cam->localPosition();
  // Moved by someone else since (the follower): keep their move, take off only the offset.
  cam->setLocalPosition(p == shaken_ ? rest_ : p - (shaken_ - rest_));
}

void CameraShake::describe(engine::TypeInfo<CameraShake>& t) {
  t.name("CameraShake")
      .field("camTransform", &CameraShake::camTransform)
      .field("shakeDuration", &CameraShake::shakeDuration)
      .field("shakeAmount", &CameraShake::shakeAmount)
      .field("decreaseFactor", &CameraShake::decreaseFactor);
}

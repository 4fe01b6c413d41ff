/*
 * Shakes a camera by putting one random offset on it per frame and taking it off again. Begin
 * finds the camera and stores the starting strength and length, which StartShake copies back
 * before raising isShaking. settle is the one place that removes an offset; offsetApplied_ turns a
 * repeated call into a no-op, so onFrame, the end-of-frame routine and onDeactivate can all call
 * it.
 */
#include "game/camera_fx/VLRShakeCamera.h"

#include "engine/core/World.h"

namespace Velorra {

void VLRShakeCamera::onFirstFrame() { startRoutine(Begin()); }

engine::Routine VLRShakeCamera::Begin() {
  if (!cameraObject) cameraObject.reset(world().findWithTag("MainCamera"));
  if (!cameraObject)
    log().add(engine::Log::Severity::Warning,
              "no camera to shake: cameraObject is empty and no object is tagged "
              "'MainCamera'",
              object().path(), typeName());
  else
    cameraOrigin = cameraObject->position();
  // Stored before the delay, because onFrame uses up strength and shakeTime and a later StartShake
  // needs the starting values.
  strengthDefault = strength;
  shakeTimeDefault = shakeTime;
  if (playOnAwake) {
    co_await WaitASec(delay);
    StartShake();
  }
}

engine::Routine VLRShakeCamera::WaitASec(float seconds) { co_await engine::waitSeconds(seconds); }

void VLRShakeCamera::StartShake() {
  isShaking = true;
  strength = strengthDefault;
  shakeTime = shakeTimeDefault;
}

void VLRShakeCamera::onFrame() {
  if (!isShaking) return;
  // If the last offset were still on, the position read below would include it and offsets would
  // pile up.
  settle();
  engine::SceneObject* cam = cameraObject.get();
  if (!cam) return;
  if (shakeTime > 0.f) {
    // While paused no time passes: the shake does not end, its jitter only dies down.
    shakeTime -= time().deltaTime;
    cameraOrigin = cam->position();
    engine::Random& r = random();
    glm::vec3 offset(r.range(-strength.x, strength.x), r.range(-strength.y, strength.y),
                     r.range(-strength.z, strength.z));
    rest_ = cameraOrigin;
    cam->setPosition(rest_ + offset);
    // Read back from the camera, so the exact comparison in settle is against a value that
    // position() itself returned.
    shaken_ = cam->position();
    offsetApplied_ = true;
    startRoutine(SettleAfterDrawing());
    // Applied per shaken frame, not per second: a strength of 1 with a decay of 0.8 goes 1, 0.8,
    // 0.64.
    strength *= decay;
  } else {
    shakeTime = 0.f;
    isShaking = false;
  }
}

engine::Routine VLRShakeCamera::SettleAfterDrawing() {
  co_await engine::endOfFrame();
  settle();
}

void VLRShakeCamera::onDeactivate() { settle(); }

void VLRShakeCamera::settle() {
  if (!offsetApplied_) return;
  offsetApplied_ = false;
  engine::SceneObject* cam = cameraObject.get();
  if (!cam) return;
  // A camera still at shaken_ gets rest_ back exactly; otherwise only the offset comes off. With
  // rest_ at x 10 and shaken_ at 10.3, a camera since moved to 10.5 ends at 10.2.
  glm::vec3 p = cam->position();
  // Moved by someone else since (the follower, another shake): keep their move.
  cam->setPosition(p == shaken_ ? rest_ : p - (shaken_ - rest_));
  cameraOrigin = cam->position();
}

void VLRShakeCamera::describe(engine::TypeInfo<VLRShakeCamera>& t) {
  t.name("VLRShakeCamera", "Velorra")
      .field("cameraObject", &VLRShakeCamera::cameraObject)
      .field("cameraOrigin", &VLRShakeCamera::cameraOrigin)
      .field("strength", &VLRShakeCamera::strength)
      .field("decay", &VLRShakeCamera::decay, 0.f, 1.f)
      .field("shakeTime", &VLRShakeCamera::shakeTime, 0.f, 3600.f)
      .field("playOnAwake", &VLRShakeCamera::playOnAwake)
      .field("delay", &VLRShakeCamera::delay)
      .field("isShaking", &VLRShakeCamera::isShaking)
      .state("strengthDefault", &VLRShakeCamera::strengthDefault)
      .state("shakeTimeDefault", &VLRShakeCamera::shakeTimeDefault)
      .op("StartShake", &VLRShakeCamera::StartShake)
      .op("WaitASec", &VLRShakeCamera::WaitASec);
}

}  // namespace Velorra

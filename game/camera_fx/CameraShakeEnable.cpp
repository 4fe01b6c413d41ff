/*
 * Each activation starts one Jolt, which waits and then changes the fields of a shake component
 * found by object name.
 */
#include "game/camera_fx/CameraShakeEnable.h"

#include "engine/core/World.h"
#include "game/player/CameraShake.h"

void CameraShakeEnable::onActivate() { startRoutine(Jolt()); }

engine::Routine CameraShakeEnable::Jolt() {
  co_await engine::waitSeconds(TimeToActivate);
  // Fetched after the wait, so no reference to the shake is held while the routine is suspended.
  CameraShake& shake = world().requireByName("CameraMain").requireComponent<CameraShake>();
  // Jolts close together lengthen each other; the latest force wins.
  shake.shakeDuration += SetShakeDuration;
  // Assigned, not added: two jolts at the defaults add 0.6 s, but the amount stays 0.7.
  shake.shakeAmount = SetShakeForce;
}

void CameraShakeEnable::describe(engine::TypeInfo<CameraShakeEnable>& t) {
  t.name("CameraShakeEnable")
      .field("TimeToActivate", &CameraShakeEnable::TimeToActivate)
      .field("SetShakeDuration", &CameraShakeEnable::SetShakeDuration, 0.f, 60.f)
      .field("SetShakeForce", &CameraShakeEnable::SetShakeForce, 0.f, 100.f)
      .op("Jolt", &CameraShakeEnable::Jolt);
}

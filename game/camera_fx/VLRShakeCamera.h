#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// A self-contained shake of a camera: for shakeTime seconds of game time the camera is drawn at
// a fresh random offset each frame, up to `strength` per axis, and the strength shrinks by
// `decay` after every shaken frame. The offset is added to wherever the camera is in the frame
// phase and taken off again once the frame is drawn, so a follower moving the camera in the
// physics steps sees it at rest and the shake never pulls it anywhere. Shakes once `delay`
// seconds after the first frame when playOnAwake, and again on every StartShake.
class VLRShakeCamera : public engine::Component {
 public:
  // The shaken camera; the object tagged "MainCamera" when left empty.
  engine::Ref<engine::SceneObject> cameraObject;
  // Where the camera is without this shake's offset (taken every shaken frame).
  glm::vec3 cameraOrigin{0.f};
  // Current largest offset per axis, world units.
  glm::vec3 strength{0.f};
  // Multiplies the strength after every shaken frame (0 to 1).
  float decay = 0.8f;
  // Seconds of shaking left.
  float shakeTime = 1.f;
  // Shake once, `delay` seconds of game time after the first frame.
  bool playOnAwake = true;
  float delay = 0.f;
  // A shake is running.
  bool isShaking = false;

  VLRShakeCamera() { cameraObject.setLabel("cameraObject"); }
  void onFirstFrame() override;
  void onFrame() override;
  // A shake cut short (the object switched off or destroyed) leaves the camera unshaken.
  void onDeactivate() override;

  // Starts (or restarts) a shake at the starting strength and length.
  void StartShake();
  // Waits `time` seconds of game time.
  engine::Routine WaitASec(float time);

  static void describe(engine::TypeInfo<VLRShakeCamera>& t);

 private:
  engine::Routine Begin();
  // Waits for the end of the frame (after drawing) and takes the offset off.
  engine::Routine SettleAfterDrawing();
  // Takes the offset back off the camera.
  void settle();

  glm::vec3 strengthDefault{0.f};
  float shakeTimeDefault = 0.f;
  // Camera positions before and after the last offset, and whether one is applied.
  glm::vec3 rest_{0.f};
  glm::vec3 shaken_{0.f};
  bool offsetApplied_ = false;
};

}  // namespace Velorra

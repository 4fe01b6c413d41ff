#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Shakes a transform while shakeDuration runs down. Others start or lengthen a shake by adding
// seconds to shakeDuration and setting shakeAmount. Each frame of game time the transform is
// drawn at a fresh random offset from its rest place: the offset goes on in the frame phase and
// comes off once the frame is drawn, so a follower moving it in the physics steps sees it at
// rest. A paused game holds it still at rest.
class CameraShake : public engine::Component {
 public:
  // The shaken transform; this object when left empty.
  engine::Ref<engine::SceneObject> camTransform;
  // Remaining shake time, seconds.
  float shakeDuration = 0.f;
  // Largest offset from the rest place, world units.
  float shakeAmount = 0.7f;
  // How fast shakeDuration runs down per second of game time.
  float decreaseFactor = 1.f;

  CameraShake() { camTransform.setLabel("camTransform"); }
  void onCreate() override;
  void onFrame() override;
  void onDeactivate() override;

  static void describe(engine::TypeInfo<CameraShake>& t);

 private:
  // Waits for the end of the frame (after drawing) and takes the offset off.
  engine::Routine SettleAfterDrawing();
  // Takes the offset back off the transform.
  void settle();

  // Local positions of the transform before and after the last shaken frame's offset.
  glm::vec3 rest_{0.f};
  glm::vec3 shaken_{0.f};
  bool shaking_ = false;
};

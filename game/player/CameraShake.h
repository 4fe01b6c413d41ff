#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Shakes a transform while shakeDuration runs down. Others start or lengthen a shake by adding
// seconds to shakeDuration and setting shakeAmount.
class CameraShake : public engine::Component {
 public:
  // The shaken transform; this object when left empty.
  engine::Ref<engine::SceneObject> camTransform;
  // Remaining shake time, seconds.
  float shakeDuration = 0.f;
  // Largest offset per frame, world units.
  float shakeAmount = 0.7f;
  // How fast shakeDuration runs down per second of game time.
  float decreaseFactor = 1.f;

  CameraShake() { camTransform.setLabel("camTransform"); }
  void onCreate() override;
  void onFrame() override;

  static void describe(engine::TypeInfo<CameraShake>& t);
};

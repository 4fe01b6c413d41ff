#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

// Jolts the view whenever its object appears: TimeToActivate seconds of game time after each
// activation it lengthens the CameraShake on "CameraMain" and sets its force. Switching the
// object off before then abandons that jolt.
class CameraShakeEnable : public engine::Component {
 public:
  // Seconds of game time between activation and the jolt.
  float TimeToActivate = 0.f;
  // Seconds added to the camera shake's remaining time.
  float SetShakeDuration = 0.3f;
  // Shake amount given to the camera shake, world units.
  float SetShakeForce = 0.7f;

  void onActivate() override;
  engine::Routine Jolt();

  static void describe(engine::TypeInfo<CameraShakeEnable>& t);
};

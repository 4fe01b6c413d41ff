#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Destroys its own object LifeTimeDuration seconds of game time after its first frame, even
// when the object is switched off meanwhile.
class TimeLife : public engine::Component {
 public:
  // Seconds of game time.
  float LifeTimeDuration = 0.f;

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<TimeLife>& t);
};

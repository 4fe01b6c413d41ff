#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Destroys its own object LifeTimeDuration seconds of game time after its first frame, even
// when the object is switched off meanwhile.
class TimeLife : public engine::Component {
 public:
  void onFirstFrame() override;

  static void describe(engine::TypeInfo<TimeLife>& t);

 private:
  float LifeTimeDuration = 0.f;
};

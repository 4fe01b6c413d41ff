#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Switches a finished effect off (so a pool can reuse it) once more game time has passed since
// its activation than its particle system lasts; destroys it instead when MarkForDistroy is set.
// The system is the object's own, else its first child's. Without one the effect counts as
// finished at once, with one warning.
class ParticleTimedDisabler : public engine::Component {
 public:
  // Set by code (the pool's owner going away): destroy the finished object.
  bool MarkForDistroy = false;

  void onActivate() override;
  void onFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<ParticleTimedDisabler>& t);

 private:
  void finish();

  // Seconds of game time since activation, and the system's duration.
  float t = 0.f;
  float Life = 0.f;
  bool warned_ = false;
};

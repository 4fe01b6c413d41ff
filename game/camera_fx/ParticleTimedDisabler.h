#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Ends a particle effect: once its particle system's duration has passed since activation, the
// object is switched off (so a pool can reuse it), or destroyed when MarkForDistroy is set.
class ParticleTimedDisabler : public engine::Component {
 public:
  // Destroy the finished object instead of switching it off (set by the projectile that owns it).
  bool MarkForDistroy = false;

  void onActivate() override;
  void onFrame() override;

  static void describe(engine::TypeInfo<ParticleTimedDisabler>& t);

 private:
  float t = 0.f;
  float Life = 0.f;
  bool reportedNoSystem_ = false;
};

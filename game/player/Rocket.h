#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// A rocket: hurts the first enemy it touches and bursts; flies through the hero; bursts on
// anything else. Gone after its first burst.
class Rocket : public engine::Component {
 public:
  // Effect spawned where the rocket bursts.
  engine::TemplateRef explosion;

  void onTriggerEnter(const engine::Contact2D& contact) override;

  static void describe(engine::TypeInfo<Rocket>& t);

 private:
  void OnExplode();
};

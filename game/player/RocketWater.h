#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// A water shot: hurts every enemy it passes through (one hit per entry, with a burst each time)
// and ends on the first other obstacle; flies through the hero.
class RocketWater : public engine::Component {
 public:
  engine::TemplateRef explosion;

  void onTriggerEnter(const engine::Contact2D& contact) override;

  static void describe(engine::TypeInfo<RocketWater>& t);

 private:
  void OnExplode();
};

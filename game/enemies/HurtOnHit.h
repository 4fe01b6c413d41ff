#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Turns a hit by one of the hero's shots into an operation called by name on its own object.
// An enemy moved by its animation has no `Enemy` for rockets to hurt; its template binds the
// hit to `EnemyAnim.Hurt` with this.
class HurtOnHit : public engine::Component {
 public:
  // Names of the shots that count (a spawned copy keeps its template's name).
  std::vector<std::string> hitBy{"Rocket", "WaterShot"};
  // Operation called on this object once per hit.
  std::string message = "Hurt";

  void onTriggerEnter(const engine::Contact2D& contact) override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<HurtOnHit>& t);
};

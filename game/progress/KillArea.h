#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// The kill zone under the level: removes whatever falls into it; the hero falling in ends the
// run (game over message, camera frozen, health bar hidden).
class KillArea : public engine::Component {
 public:
  void onTriggerEnter(const engine::Contact2D& contact) override;
  static void describe(engine::TypeInfo<KillArea>& t);
};

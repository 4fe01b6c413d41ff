#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// Spawns a template picked from `enemies` at its own place whenever the scene calls "Spawn" by
// name (an animation event); it schedules nothing itself.
class SpawnerDUpadate : public engine::Component {
 public:
  std::vector<engine::TemplateRef> enemies;

  void onCheck(engine::ContentCheck& check) const override;
  // Called by name from the scene.
  void Spawn();

  static void describe(engine::TypeInfo<SpawnerDUpadate>& t);
};

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// Spawns a template picked from `enemies` at its own place, first `spawnDelay` seconds after its
// first frame, then every `spawnTime` seconds, and starts its effects each time.
class SpawnerD : public engine::Component {
 public:
  // Seconds between two spawns (more than 0).
  float spawnTime = 5.f;
  // Seconds from the first frame to the first spawn (0 or more).
  float spawnDelay = 3.f;
  std::vector<engine::TemplateRef> enemies;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Scheduled by name.
  void Spawn();

  static void describe(engine::TypeInfo<SpawnerD>& t);
};

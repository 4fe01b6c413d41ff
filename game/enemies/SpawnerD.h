#pragma once
#include "engine/core/TypeInfo.h"
#include "game/enemies/TimedSpawner.h"

// Spawns a template picked from `enemies` at its own place, first `spawnDelay` seconds after its
// first frame, then every `spawnTime` seconds, and starts its effects each time.
class SpawnerD : public TimedSpawner {
 public:
  // spawnTime 5 s (more than 0), spawnDelay 3 s (0 or more).
  SpawnerD() : TimedSpawner(5.f, 3.f) {}

  static void describe(engine::TypeInfo<SpawnerD>& t);
};

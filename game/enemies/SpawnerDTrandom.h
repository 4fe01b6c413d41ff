#pragma once
#include "engine/core/TypeInfo.h"
#include "game/enemies/RandomTimedSpawner.h"

// As SpawnerD, with its interval and first delay drawn once, on its first frame (see
// RandomTimedSpawner).
class SpawnerDTrandom : public RandomTimedSpawner {
 public:
  static void describe(engine::TypeInfo<SpawnerDTrandom>& t);
};

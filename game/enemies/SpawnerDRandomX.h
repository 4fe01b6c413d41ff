#pragma once
#include <glm/vec3.hpp>

#include "engine/core/TypeInfo.h"
#include "game/enemies/TimedSpawner.h"

// As SpawnerD, but each copy appears at a world x drawn from [dropRangeLeft, dropRangeRight]
// (both ends included), at the spawner's y and z.
class SpawnerDRandomX : public TimedSpawner {
 public:
  SpawnerDRandomX() : TimedSpawner(5.f, 3.f) {}

  static void describe(engine::TypeInfo<SpawnerDRandomX>& t);

 protected:
  glm::vec3 spawnPosition() override;

 private:
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;
};

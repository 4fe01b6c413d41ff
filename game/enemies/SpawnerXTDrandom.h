#pragma once
#include <glm/vec3.hpp>

#include "engine/core/TypeInfo.h"
#include "game/enemies/RandomTimedSpawner.h"

// SpawnerDTrandom's drawn schedule with SpawnerDRandomX's drawn x (the x is drawn before the
// template on every spawn).
class SpawnerXTDrandom : public RandomTimedSpawner {
 public:
  static void describe(engine::TypeInfo<SpawnerXTDrandom>& t);

 protected:
  glm::vec3 spawnPosition() override;

 private:
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;
};

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// As SpawnerD, but each copy appears at a world x drawn from [dropRangeLeft, dropRangeRight]
// (both ends included), at the spawner's y and z.
class SpawnerDRandomX : public engine::Component {
 public:
  float spawnTime = 5.f;
  float spawnDelay = 3.f;
  std::vector<engine::TemplateRef> enemies;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Scheduled by name.
  void Spawn();

  static void describe(engine::TypeInfo<SpawnerDRandomX>& t);

 private:
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;
};

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// SpawnerDTrandom's drawn schedule with SpawnerDRandomX's drawn x (the x is drawn before the
// template on every spawn).
class SpawnerXTDrandom : public engine::Component {
 public:
  float spawnTime = 0.f;
  float spawnDelay = 0.f;
  std::vector<engine::TemplateRef> enemies;
  float MaxTime = 0.f;
  float MinTime = 0.f;
  float MaxDelay = 0.f;
  float MinDelay = 0.f;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Scheduled by name.
  void Spawn();

  static void describe(engine::TypeInfo<SpawnerXTDrandom>& t);

 private:
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;
};

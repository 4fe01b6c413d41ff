#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// As SpawnerD, with its interval drawn from [MinTime, MaxTime] and its first delay from
// [MinDelay, MaxDelay] once, on its first frame; later spawns keep that interval.
class SpawnerDTrandom : public engine::Component {
 public:
  // Drawn on the first frame (content values are replaced).
  float spawnTime = 0.f;
  float spawnDelay = 0.f;
  std::vector<engine::TemplateRef> enemies;
  // Interval range, seconds (MinTime more than 0).
  float MaxTime = 0.f;
  float MinTime = 0.f;
  // First-delay range, seconds (MinDelay 0 or more).
  float MaxDelay = 0.f;
  float MinDelay = 0.f;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Scheduled by name.
  void Spawn();

  static void describe(engine::TypeInfo<SpawnerDTrandom>& t);
};

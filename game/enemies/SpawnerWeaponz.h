#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// Spawns `EnemyWp1` at its own place on SpawnerD's schedule; each copy is removed
// `DestroyTime` seconds after it was made, independently of later copies.
class SpawnerWeaponz : public engine::Component {
 public:
  float spawnTime = 5.f;
  float spawnDelay = 3.f;
  // The only template it spawns; none spawns nothing.
  engine::TemplateRef EnemyWp1;
  // Lifetime of each copy, seconds.
  float DestroyTime = 0.f;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Scheduled by name.
  void Spawn();

  static void describe(engine::TypeInfo<SpawnerWeaponz>& t);
};

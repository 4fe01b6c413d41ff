/*
 * A repeating call by name spawns copies of one fixed template and schedules the removal of each
 * copy as it is made.
 */
#include "game/enemies/SpawnerWeaponz.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/SpawnerParts.h"

// The name must match the operation registered in describe.
void SpawnerWeaponz::onFirstFrame() { invokeRepeating("Spawn", spawnDelay, spawnTime); }

void SpawnerWeaponz::Spawn() {
  // Lifetimes may overlap: with the default timing and a DestroyTime of 12, copies made at 3, 8
  // and 13 s are all present until the first goes at 15 s. An unset template returns nullptr and
  // schedules nothing.
  if (engine::SceneObject* weapon = SpawnerParts::spawn(*this, &EnemyWp1, object().position(), object().rotation()))
    world().destroy(weapon, DestroyTime);
}

void SpawnerWeaponz::onCheck(engine::ContentCheck& check) const {
  if (EnemyWp1.empty()) check.warning(*this, "EnemyWp1", "no template: this spawner spawns nothing");
}

void SpawnerWeaponz::describe(engine::TypeInfo<SpawnerWeaponz>& t) {
  t.name("SpawnerWeaponz")
      .field("spawnTime", &SpawnerWeaponz::spawnTime)
      .field("spawnDelay", &SpawnerWeaponz::spawnDelay)
      .field("EnemyWp1", &SpawnerWeaponz::EnemyWp1)
      .field("DestroyTime", &SpawnerWeaponz::DestroyTime)
      .rule("spawnTime", [](const SpawnerWeaponz& c) { return SpawnerParts::positive(c.spawnTime); })
      .rule("spawnDelay", [](const SpawnerWeaponz& c) { return SpawnerParts::notNegative(c.spawnDelay); })
      .op("Spawn", &SpawnerWeaponz::Spawn);
}

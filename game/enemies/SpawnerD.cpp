#include "game/enemies/SpawnerD.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void SpawnerD::onFirstFrame() { invokeRepeating("Spawn", spawnDelay, spawnTime); }

void SpawnerD::Spawn() {
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), enemies), object().position(), object().rotation());
  SpawnerParts::playParticles(object());
}

void SpawnerD::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "enemies", enemies);
}

void SpawnerD::describe(engine::TypeInfo<SpawnerD>& t) {
  t.name("SpawnerD")
      .field("spawnTime", &SpawnerD::spawnTime)
      .field("spawnDelay", &SpawnerD::spawnDelay)
      .field("enemies", &SpawnerD::enemies)
      .rule("spawnTime", [](const SpawnerD& c) { return SpawnerParts::positive(c.spawnTime); })
      .rule("spawnDelay", [](const SpawnerD& c) { return SpawnerParts::notNegative(c.spawnDelay); })
      .op("Spawn", &SpawnerD::Spawn);
}

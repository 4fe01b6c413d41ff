#include "game/enemies/SpawnerDTrandom.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void SpawnerDTrandom::onFirstFrame() {
  spawnTime = random().range(MinTime, MaxTime);
  spawnDelay = random().range(MinDelay, MaxDelay);
  invokeRepeating("Spawn", spawnDelay, spawnTime);
}

void SpawnerDTrandom::Spawn() {
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), enemies), object().position(), object().rotation());
  SpawnerParts::playParticles(object());
}

void SpawnerDTrandom::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "enemies", enemies);
}

void SpawnerDTrandom::describe(engine::TypeInfo<SpawnerDTrandom>& t) {
  t.name("SpawnerDTrandom")
      .field("spawnTime", &SpawnerDTrandom::spawnTime)
      .field("spawnDelay", &SpawnerDTrandom::spawnDelay)
      .field("enemies", &SpawnerDTrandom::enemies)
      .field("MaxTime", &SpawnerDTrandom::MaxTime)
      .field("MinTime", &SpawnerDTrandom::MinTime)
      .field("MaxDelay", &SpawnerDTrandom::MaxDelay)
      .field("MinDelay", &SpawnerDTrandom::MinDelay)
      .rule("MinTime", [](const SpawnerDTrandom& c) { return SpawnerParts::positive(c.MinTime); })
      .rule("MinTime", [](const SpawnerDTrandom& c) { return SpawnerParts::notAbove(c.MinTime, c.MaxTime, "MaxTime"); })
      .rule("MinDelay", [](const SpawnerDTrandom& c) { return SpawnerParts::notNegative(c.MinDelay); })
      .rule("MinDelay",
            [](const SpawnerDTrandom& c) { return SpawnerParts::notAbove(c.MinDelay, c.MaxDelay, "MaxDelay"); })
      .op("Spawn", &SpawnerDTrandom::Spawn);
}

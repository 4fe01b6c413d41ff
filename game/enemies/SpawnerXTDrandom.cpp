#include "game/enemies/SpawnerXTDrandom.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void SpawnerXTDrandom::onFirstFrame() {
  spawnTime = random().range(MinTime, MaxTime);
  spawnDelay = random().range(MinDelay, MaxDelay);
  invokeRepeating("Spawn", spawnDelay, spawnTime);
}

void SpawnerXTDrandom::Spawn() {
  glm::vec3 at = object().position();
  at.x = random().range(dropRangeLeft, dropRangeRight);
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), enemies), at, object().rotation());
  SpawnerParts::playParticles(object());
}

void SpawnerXTDrandom::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "enemies", enemies);
}

void SpawnerXTDrandom::describe(engine::TypeInfo<SpawnerXTDrandom>& t) {
  t.name("SpawnerXTDrandom")
      .field("spawnTime", &SpawnerXTDrandom::spawnTime)
      .field("spawnDelay", &SpawnerXTDrandom::spawnDelay)
      .field("enemies", &SpawnerXTDrandom::enemies)
      .field("MaxTime", &SpawnerXTDrandom::MaxTime)
      .field("MinTime", &SpawnerXTDrandom::MinTime)
      .field("MaxDelay", &SpawnerXTDrandom::MaxDelay)
      .field("MinDelay", &SpawnerXTDrandom::MinDelay)
      .field("dropRangeLeft", &SpawnerXTDrandom::dropRangeLeft)
      .field("dropRangeRight", &SpawnerXTDrandom::dropRangeRight)
      .rule("MinTime", [](const SpawnerXTDrandom& c) { return SpawnerParts::positive(c.MinTime); })
      .rule("MinTime",
            [](const SpawnerXTDrandom& c) { return SpawnerParts::notAbove(c.MinTime, c.MaxTime, "MaxTime"); })
      .rule("MinDelay", [](const SpawnerXTDrandom& c) { return SpawnerParts::notNegative(c.MinDelay); })
      .rule("MinDelay",
            [](const SpawnerXTDrandom& c) { return SpawnerParts::notAbove(c.MinDelay, c.MaxDelay, "MaxDelay"); })
      .rule("dropRangeLeft",
            [](const SpawnerXTDrandom& c) {
              return SpawnerParts::notAbove(c.dropRangeLeft, c.dropRangeRight, "dropRangeRight");
            })
      .op("Spawn", &SpawnerXTDrandom::Spawn);
}

#include "game/enemies/SpawnerDRandomX.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void SpawnerDRandomX::onFirstFrame() { invokeRepeating("Spawn", spawnDelay, spawnTime); }

void SpawnerDRandomX::Spawn() {
  glm::vec3 at = object().position();
  at.x = random().range(dropRangeLeft, dropRangeRight);
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), enemies), at, object().rotation());
  SpawnerParts::playParticles(object());
}

void SpawnerDRandomX::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "enemies", enemies);
}

void SpawnerDRandomX::describe(engine::TypeInfo<SpawnerDRandomX>& t) {
  t.name("SpawnerDRandomX")
      .field("spawnTime", &SpawnerDRandomX::spawnTime)
      .field("spawnDelay", &SpawnerDRandomX::spawnDelay)
      .field("enemies", &SpawnerDRandomX::enemies)
      .field("dropRangeLeft", &SpawnerDRandomX::dropRangeLeft)
      .field("dropRangeRight", &SpawnerDRandomX::dropRangeRight)
      .rule("spawnTime", [](const SpawnerDRandomX& c) { return SpawnerParts::positive(c.spawnTime); })
      .rule("spawnDelay", [](const SpawnerDRandomX& c) { return SpawnerParts::notNegative(c.spawnDelay); })
      .rule("dropRangeLeft",
            [](const SpawnerDRandomX& c) {
              return SpawnerParts::notAbove(c.dropRangeLeft, c.dropRangeRight, "dropRangeRight");
            })
      .op("Spawn", &SpawnerDRandomX::Spawn);
}

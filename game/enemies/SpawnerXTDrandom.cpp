/*
 * Combines the randomly timed schedule with a random x for each copy, by overriding only the spawn
 * position and adding its range to the settings.
 */
#include "game/enemies/SpawnerXTDrandom.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

// Unlike the timing, which is drawn once, x is drawn on every call; y and z come from the
// spawner's current place.
glm::vec3 SpawnerXTDrandom::spawnPosition() {
  glm::vec3 at = object().position();
  at.x = random().range(dropRangeLeft, dropRangeRight);
  return at;
}

void SpawnerXTDrandom::describe(engine::TypeInfo<SpawnerXTDrandom>& t) {
  t.name("SpawnerXTDrandom");
  describeRandomTimed(t);
  t.field("dropRangeLeft", &SpawnerXTDrandom::dropRangeLeft)
      .field("dropRangeRight", &SpawnerXTDrandom::dropRangeRight)
      .rule("dropRangeLeft", [](const SpawnerXTDrandom& c) {
        return SpawnerParts::notAbove(c.dropRangeLeft, c.dropRangeRight, "dropRangeRight");
      });
}

/*
 * Overrides where a timed spawner places its copies and adds the range for x to the shared
 * settings.
 */
#include "game/enemies/SpawnerDRandomX.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

// The position is read anew on each call, so y and z follow a spawner that moves, while x depends
// on the range alone.
glm::vec3 SpawnerDRandomX::spawnPosition() {
  glm::vec3 at = object().position();
  at.x = random().range(dropRangeLeft, dropRangeRight);
  return at;
}

void SpawnerDRandomX::describe(engine::TypeInfo<SpawnerDRandomX>& t) {
  t.name("SpawnerDRandomX");
  describeTimed(t, true);
  t.field("dropRangeLeft", &SpawnerDRandomX::dropRangeLeft)
      .field("dropRangeRight", &SpawnerDRandomX::dropRangeRight)
      .rule("dropRangeLeft", [](const SpawnerDRandomX& c) {
        return SpawnerParts::notAbove(c.dropRangeLeft, c.dropRangeRight, "dropRangeRight");
      });
}

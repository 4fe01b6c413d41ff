/*
 * Moves the object to a random x on each activation, leaving its other coordinates alone.
 */
#include "game/enemies/RandomXpos.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void RandomXpos::onActivate() {
  glm::vec3 at = object().position();
  at.x = random().range(dropRangeLeft, dropRangeRight);
  object().setPosition(at);
}

void RandomXpos::describe(engine::TypeInfo<RandomXpos>& t) {
  t.name("RandomXpos")
      .field("dropRangeLeft", &RandomXpos::dropRangeLeft)
      .field("dropRangeRight", &RandomXpos::dropRangeRight)
      .rule("dropRangeLeft", [](const RandomXpos& c) {
        // Equal ends pass this rule and pin x to that one value; only a reversed range is
        // reported.
        return SpawnerParts::notAbove(c.dropRangeLeft, c.dropRangeRight, "dropRangeRight");
      });
}

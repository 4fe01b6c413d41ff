/*
 * Keeps a chain of Spawn routines going, begun on the first frame once the shared generator is
 * reseeded. Each routine waits, sends one prop from a random side, starts its successor and then
 * watches its own prop, so several can be under way at once. The rules in describe check that the
 * ranges are in order and that wait and speed are above 0.
 */
#include "game/enemies/BackgroundPropSpawner.h"

#include <cstdint>
#include <limits>

#include "engine/core/ContentCheck.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/enemies/SpawnerParts.h"

void BackgroundPropSpawner::onFirstFrame() {
  // A fresh seed for the shared generator, drawn from the generator itself: the props vary from
  // run to run with the run's seed, and a run with the same seed and input stays the same run.
  random().seed(static_cast<uint32_t>(random().range(0, std::numeric_limits<int>::max())));
  // The same name is registered as an op in describe; rename the two together.
  startRoutine("Spawn");
}

engine::Routine BackgroundPropSpawner::Spawn() {
  // The draws follow a fixed order (wait, side, height, speed); changing it gives the same seed a
  // different run.
  co_await engine::waitSeconds(random().range(minTimeBetweenSpawns, maxTimeBetweenSpawns));
  const bool movingRight = random().range(0, 2) == 1;
  const glm::vec3 at(movingRight ? leftSpawnPosX : rightSpawnPosX, random().range(minSpawnPosY, maxSpawnPosY),
                     object().position().z);
  engine::Ref<engine::SceneObject> prop(SpawnerParts::spawn(*this, &backgroundProp, at, glm::quat(1.f, 0.f, 0.f, 0.f)));
  // The template's own scale serves props moving left; those moving right are mirrored.
  if (prop && movingRight) {
    glm::vec3 scale = prop->localScale();
    scale.x = -scale.x;
    prop->setLocalScale(scale);
  }
  const float speed = random().range(minSpeed, maxSpeed) * (movingRight ? 1.f : -1.f);
  if (prop)
    if (auto* body = prop->getComponent<engine::Rigidbody2D>()) body->setVelocity({speed, 0.f});
  // Started before the loop below, so the next prop does not wait for this one to leave, and the
  // chain goes on even when no prop was made.
  startRoutine("Spawn");

  // A prop that stops or turns (content or a collision) is removed at either edge as well.
  while (engine::SceneObject* p = prop.get()) {
    const float x = p->position().x;
    // With edges at -10 and 10 a prop goes once it is below -10.5 or above 10.5; one starting
    // right on an edge is still inside, so it is not removed at once.
    if (x < leftSpawnPosX - kEdgeMargin || x > rightSpawnPosX + kEdgeMargin) {
      world().destroy(p);
      break;
    }
    co_await engine::nextFrame();
  }
}

void BackgroundPropSpawner::onCheck(engine::ContentCheck& check) const {
  if (backgroundProp.empty()) check.warning(*this, "backgroundProp", "no template: this spawner sends nothing");
}

void BackgroundPropSpawner::describe(engine::TypeInfo<BackgroundPropSpawner>& t) {
  using C = BackgroundPropSpawner;
  t.name("BackgroundPropSpawner")
      .field("backgroundProp", &C::backgroundProp)
      .field("leftSpawnPosX", &C::leftSpawnPosX)
      .field("rightSpawnPosX", &C::rightSpawnPosX)
      .field("minSpawnPosY", &C::minSpawnPosY)
      .field("maxSpawnPosY", &C::maxSpawnPosY)
      .field("minTimeBetweenSpawns", &C::minTimeBetweenSpawns)
      .field("maxTimeBetweenSpawns", &C::maxTimeBetweenSpawns)
      .field("minSpeed", &C::minSpeed)
      .field("maxSpeed", &C::maxSpeed)
      .rule("leftSpawnPosX",
            [](const C& c) { return SpawnerParts::notAbove(c.leftSpawnPosX, c.rightSpawnPosX, "rightSpawnPosX"); })
      .rule("minSpawnPosY",
            [](const C& c) { return SpawnerParts::notAbove(c.minSpawnPosY, c.maxSpawnPosY, "maxSpawnPosY"); })
      .rule("minTimeBetweenSpawns", [](const C& c) { return SpawnerParts::positive(c.minTimeBetweenSpawns); })
      .rule("minTimeBetweenSpawns",
            [](const C& c) {
              return SpawnerParts::notAbove(c.minTimeBetweenSpawns, c.maxTimeBetweenSpawns, "maxTimeBetweenSpawns");
            })
      .rule("minSpeed",
            [](const C& c) {
              // The sign of the speed comes from the chosen side alone, so the range itself has to
              // be positive.
              return c.minSpeed > 0.f ? std::string() : "must be more than 0 (a prop at rest never leaves)";
            })
      .rule("minSpeed", [](const C& c) { return SpawnerParts::notAbove(c.minSpeed, c.maxSpeed, "maxSpeed"); })
      .op("Spawn", &C::Spawn);
}

/*
 * Runs the repeating spawn the concrete spawners inherit; they can vary it through the
 * constructor's times and by overriding spawnPosition.
 */
#include "game/enemies/TimedSpawner.h"

#include "engine/core/SceneObject.h"

void TimedSpawner::onFirstFrame() { invokeRepeating("Spawn", spawnDelay, spawnTime); }

void TimedSpawner::Spawn() {
  // Asked before the pick, so an override that draws from random() draws first.
  const glm::vec3 at = spawnPosition();
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), enemies), at, object().rotation());
  SpawnerParts::playParticles(object());
}

glm::vec3 TimedSpawner::spawnPosition() { return object().position(); }

void TimedSpawner::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "enemies", enemies);
}

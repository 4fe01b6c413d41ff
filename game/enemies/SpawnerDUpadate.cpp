/*
 * Spawns one random template per call of an operation that is reached by name, with no timer of
 * its own.
 */
#include "game/enemies/SpawnerDUpadate.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void SpawnerDUpadate::Spawn() {
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), enemies), object().position(), object().rotation());
}

void SpawnerDUpadate::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "enemies", enemies);
}

void SpawnerDUpadate::describe(engine::TypeInfo<SpawnerDUpadate>& t) {
  // Registering the operation is what ties the name "Spawn" to the method, so renaming it breaks
  // scene calls.
  t.name("SpawnerDUpadate").field("enemies", &SpawnerDUpadate::enemies).op("Spawn", &SpawnerDUpadate::Spawn);
}

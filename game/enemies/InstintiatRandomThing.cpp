/*
 * Places one random template at the object's own position and rotation on the first frame, using
 * the pick and spawn helpers of SpawnerParts.
 */
#include "game/enemies/InstintiatRandomThing.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void InstintiatRandomThing::onFirstFrame() {
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), ObejctSpawn), object().position(), object().rotation());
}

// Nothing to spawn is only a warning, since spawn accepts the nullptr that pick returns for an
// empty slot.
void InstintiatRandomThing::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "ObejctSpawn", ObejctSpawn);
}

void InstintiatRandomThing::describe(engine::TypeInfo<InstintiatRandomThing>& t) {
  t.name("InstintiatRandomThing").field("ObejctSpawn", &InstintiatRandomThing::ObejctSpawn);
}

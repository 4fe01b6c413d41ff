/*
 * Places one random template on the first frame at a fixed point in the z = 0 plane, using the
 * pick and spawn helpers of SpawnerParts.
 */
#include "game/enemies/InstintiatRandomThingXY.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/SpawnerParts.h"

void InstintiatRandomThingXY::onFirstFrame() {
  // The object's own position plays no part here, so moving it in the scene does not move the
  // copy.
  SpawnerParts::spawn(*this, SpawnerParts::pick(random(), ObejctSpawn), glm::vec3(X, Y, 0.f), object().rotation());
}

void InstintiatRandomThingXY::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "ObejctSpawn", ObejctSpawn);
}

void InstintiatRandomThingXY::describe(engine::TypeInfo<InstintiatRandomThingXY>& t) {
  t.name("InstintiatRandomThingXY")
      .field("ObejctSpawn", &InstintiatRandomThingXY::ObejctSpawn)
      .field("X", &InstintiatRandomThingXY::X)
      .field("Y", &InstintiatRandomThingXY::Y);
}

/*
 * Spawns its template once and unrotated: the spawner's own rotation is not passed on, and an
 * empty template spawns nothing.
 */
#include "game/enemies/VLRItemSpawner.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRItemSpawner::onFirstFrame() {
  if (!itemToSpawn.empty()) world().spawn(itemToSpawn, object().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
}

void VLRItemSpawner::describe(engine::TypeInfo<VLRItemSpawner>& t) {
  t.name("VLRItemSpawner", "Velorra").field("itemToSpawn", &VLRItemSpawner::itemToSpawn);
}

}  // namespace Velorra

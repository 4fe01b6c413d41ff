/*
 * Activation draws and stores an index and switches that entry on, and deactivation switches off
 * the entry at the stored index.
 */
#include "game/enemies/RandomMapActivate.h"

#include "engine/core/Random.h"
#include "game/enemies/MapSections.h"

void RandomMapActivate::onActivate() {
  RandomIndex = random().range(0, static_cast<int>(xObject.size()));
  // The lookup returns nullptr for an index outside the list, which covers an empty list too.
  if (engine::SceneObject* o = MapSections::entry(xObject, RandomIndex)) o->setActive(true);
}

void RandomMapActivate::onDeactivate() {
  if (engine::SceneObject* o = MapSections::entry(xObject, RandomIndex)) o->setActive(false);
}

void RandomMapActivate::describe(engine::TypeInfo<RandomMapActivate>& t) {
  t.name("RandomMapActivate")
      .field("xObject", &RandomMapActivate::xObject)
      .state("RandomIndex", &RandomMapActivate::RandomIndex);
}

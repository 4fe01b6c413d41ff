/*
 * Each activation draws an index and switches that entry on; deactivation reads the stored index
 * to switch the same entry off.
 */
#include "game/enemies/RandomActivate.h"

#include "engine/core/Random.h"
#include "game/enemies/MapSections.h"

void RandomActivate::onActivate() {
  // The index is kept in a member because onDeactivate must not draw again.
  ObjectsIndex = random().range(0, static_cast<int>(Objects.size()));
  if (engine::SceneObject* o = MapSections::entry(Objects, ObjectsIndex)) o->setActive(true);
}

void RandomActivate::onDeactivate() {
  if (engine::SceneObject* o = MapSections::entry(Objects, ObjectsIndex)) o->setActive(false);
}

void RandomActivate::describe(engine::TypeInfo<RandomActivate>& t) {
  t.name("RandomActivate")
      .field("Objects", &RandomActivate::Objects)
      .state("ObjectsIndex", &RandomActivate::ObjectsIndex);
}

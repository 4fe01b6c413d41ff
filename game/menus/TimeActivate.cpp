/*
 * The first frame starts one wait, after which the listed objects are switched on.
 */
#include "game/menus/TimeActivate.h"

#include "engine/core/SceneObject.h"

void TimeActivate::onFirstFrame() { startRoutine(Activiate()); }

engine::Routine TimeActivate::Activiate() {
  // The list is read only after the wait, so entries added or removed in the meantime count.
  co_await engine::waitSeconds(Activetime);
  // An entry destroyed meanwhile has nothing left to switch on.
  for (const engine::Ref<engine::SceneObject>& timed : TimedObjects)
    if (engine::SceneObject* o = timed.get()) o->setActive(true);
}

void TimeActivate::describe(engine::TypeInfo<TimeActivate>& t) {
  t.name("TimeActivate")
      .field("Activetime", &TimeActivate::Activetime, 0.f, 1e9f)
      .field("TimedObjects", &TimeActivate::TimedObjects)
      .op("Activiate", &TimeActivate::Activiate);
}

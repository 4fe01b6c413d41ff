/*
 * Starts its wait from the first-frame callback and ends by switching off its own object; there is
 * no flag to rearm it on deactivation.
 */
#include "game/menus/TimeDeactivate.h"

#include "engine/core/SceneObject.h"

void TimeDeactivate::onFirstFrame() { startRoutine(DeActiviate()); }

engine::Routine TimeDeactivate::DeActiviate() {
  co_await engine::waitSeconds(DeActivetime);
  object().setActive(false);
}

void TimeDeactivate::describe(engine::TypeInfo<TimeDeactivate>& t) {
  t.name("TimeDeactivate")
      .field("DeActivetime", &TimeDeactivate::DeActivetime, 0.f, 1e9f)
      .op("DeActiviate", &TimeDeactivate::DeActiviate);
}

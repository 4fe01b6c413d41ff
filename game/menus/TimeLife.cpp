/*
 * A single delayed destroy, queued on the first frame, does the work, so nothing is polled per
 * frame.
 */
#include "game/menus/TimeLife.h"

#include "engine/core/World.h"

void TimeLife::onFirstFrame() { world().destroy(&object(), LifeTimeDuration); }

void TimeLife::describe(engine::TypeInfo<TimeLife>& t) {
  t.name("TimeLife").field("LifeTimeDuration", &TimeLife::LifeTimeDuration, 0.f, 1e9f);
}

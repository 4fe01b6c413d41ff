/*
 * Steps a display through AllObject in a routine that runs until i reaches ChangingNumber: 5
 * entries with a ChangingNumber of 2 show entry 1, then entry 2, and stop there.
 */
#include "game/enemies/ChangerActivaterLoop.h"

void ChangerActivaterLoop::onFirstFrame() {
  startRoutine(cycle());
  // cycle reads this count only after its first wait, so it may be set after the start.
  NumberOfObject = static_cast<int>(AllObject.size());
}

engine::Routine ChangerActivaterLoop::cycle() {
  while (i < ChangingNumber) {
    ++i;
    co_await engine::waitSeconds(DelaySpeed);
    if (i >= NumberOfObject) i = 0;
    const engine::Ref<engine::SceneObject> shown =
        i < NumberOfObject ? AllObject[static_cast<std::size_t>(i)] : nullptr;
    for (const auto& entry : AllObject) {
      if (engine::SceneObject* o = entry.get()) o->setActive(false);
      // Switched on again after each switch-off, so the shown entry ends active wherever it stands
      // in the list.
      if (engine::SceneObject* o = shown.get()) o->setActive(true);
    }
  }
}

void ChangerActivaterLoop::describe(engine::TypeInfo<ChangerActivaterLoop>& t) {
  t.name("ChangerActivaterLoop")
      .field("ChangingNumber", &ChangerActivaterLoop::ChangingNumber)
      .field("DelaySpeed", &ChangerActivaterLoop::DelaySpeed)
      .state("NumberOfObject", &ChangerActivaterLoop::NumberOfObject)
      .field("AllObject", &ChangerActivaterLoop::AllObject)
      .state("i", &ChangerActivaterLoop::i);
}

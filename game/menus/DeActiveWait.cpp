#include "game/menus/DeActiveWait.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void DeActiveWait::onFrame() {
  if (waiting_) return;
  waiting_ = true;
  startRoutine(DeActiviate());
}

void DeActiveWait::onDeactivate() { waiting_ = false; }

// Behaves as one wait started every frame of the activation: the first one ends DeActivetime
// after the first frame; from then on a later one ends in every frame in which game time
// advanced (while time stands still none ends; with a delay of 0 one ends every frame).
engine::Routine DeActiveWait::DeActiviate() {
  co_await engine::waitSeconds(DeActivetime);
  if (!Activater) {
    object().setActive(false);
    co_return;
  }
  double previous = time().time;
  for (;;) {
    if (engine::SceneObject* target = ObjectActivate.get()) target->setActive(true);
    do {
      co_await engine::nextFrame();
    } while (DeActivetime > 0.f && time().time <= previous);
    previous = time().time;
  }
}

void DeActiveWait::describe(engine::TypeInfo<DeActiveWait>& t) {
  t.name("DeActiveWait")
      .field("DeActivetime", &DeActiveWait::DeActivetime, 0.f, 1e9f)
      .field("Activater", &DeActiveWait::Activater)
      .field("ObjectActivate", &DeActiveWait::ObjectActivate)
      .op("DeActiviate", &DeActiveWait::DeActiviate);
}

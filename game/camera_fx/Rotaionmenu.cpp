/*
 * Turns the referenced object each frame, or warns once and does nothing while the reference is
 * empty.
 */
#include "game/camera_fx/Rotaionmenu.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "game/camera_fx/SelfTurn.h"

void Rotaionmenu::onFrame() {
  engine::SceneObject* target = lightWow.get();
  if (!target) {
    if (!warned_)
      log().add(engine::Log::Severity::Warning, "lightWow is not set or gone: nothing turns", object().path(),
                typeName());
    warned_ = true;
    return;
  }
  // The rate is not scaled by time: a speed of 1 makes 60 degrees a second at 60 frames a second.
  turnAboutOwnAxis(*target, {0.f, 0.f, 1.f}, speed);
}

void Rotaionmenu::onCheck(engine::ContentCheck& check) const {
  if (!lightWow.get()) check.error(*this, "lightWow", "is not set: nothing turns");
}

void Rotaionmenu::describe(engine::TypeInfo<Rotaionmenu>& t) {
  t.name("Rotaionmenu").field("lightWow", &Rotaionmenu::lightWow).field("speed", &Rotaionmenu::speed, -3600.f, 3600.f);
}

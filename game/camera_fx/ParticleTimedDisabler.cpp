#include "game/camera_fx/ParticleTimedDisabler.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {
engine::ParticleSystem* systemOf(const engine::SceneObject& o) {
  if (auto* own = o.getComponent<engine::ParticleSystem>()) return own;
  engine::SceneObject* first = o.child(0);
  return first ? first->getComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

void ParticleTimedDisabler::onActivate() { t = 0.f; }

void ParticleTimedDisabler::onFrame() {
  t += time().deltaTime;
  const engine::ParticleSystem* system = systemOf(object());
  if (!system) {
    if (!warned_)
      log().add(engine::Log::Severity::Warning, "no particle system on the object or its first child: switched off",
                object().path(), typeName());
    warned_ = true;
    finish();
    return;
  }
  Life = system->duration;
  if (Life < t) finish();
}

void ParticleTimedDisabler::finish() {
  if (MarkForDistroy)
    world().destroy(&object());
  else
    object().setActive(false);
}

void ParticleTimedDisabler::onCheck(engine::ContentCheck& check) const {
  if (!systemOf(object()))
    check.warning(*this, "Life", "no particle system on the object or its first child: it switches off at once");
}

void ParticleTimedDisabler::describe(engine::TypeInfo<ParticleTimedDisabler>& t) {
  t.name("ParticleTimedDisabler")
      .state("t", &ParticleTimedDisabler::t)
      .state("Life", &ParticleTimedDisabler::Life)
      .state("MarkForDistroy", &ParticleTimedDisabler::MarkForDistroy);
}

/*
 * Adds up the time since activation and compares it each frame with the duration of a particle
 * system on the object or, failing that, on its first child.
 */
#include "game/camera_fx/ParticleTimedDisabler.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

// An object switched on again needs a fresh count, or the old total would end it at once.
void ParticleTimedDisabler::onActivate() { t = 0.f; }

void ParticleTimedDisabler::onFrame() {
  t += time().deltaTime;
  engine::ParticleSystem* system = object().getComponent<engine::ParticleSystem>();
  if (!system && object().childCount() > 0) system = object().child(0)->getComponent<engine::ParticleSystem>();
  if (!system) {
    // Nothing says when the effect ends: switch it off now rather than leave it on for good.
    if (!reportedNoSystem_)
      log().add(engine::Log::Severity::Warning,
                "ParticleTimedDisabler on '" + object().path() + "': no particle system; switched off", object().path(),
                "ParticleTimedDisabler");
    // Not cleared on activation, so a reused object warns only once.
    reportedNoSystem_ = true;
    Life = 0.f;
  } else {
    Life = system->duration;
    // The comparison is strict: with a duration of 2, a t of exactly 2 waits for another frame.
    if (!(Life < t)) return;
  }
  if (MarkForDistroy)
    world().destroy(&object());
  else
    object().setActive(false);
}

void ParticleTimedDisabler::describe(engine::TypeInfo<ParticleTimedDisabler>& t) {
  t.name("ParticleTimedDisabler")
      .field("MarkForDistroy", &ParticleTimedDisabler::MarkForDistroy)
      .state("t", &ParticleTimedDisabler::t)
      .state("Life", &ParticleTimedDisabler::Life);
}

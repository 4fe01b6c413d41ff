/*
 * Fires from onFrame whenever game time has reached nextUpdate, logging the two times first. The
 * next due time is fixed before fire() runs, so a shot that fails to spawn still uses up its
 * interval.
 */
#include "game/player/SentryGun.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/physics2d/Rigidbody2D.h"

void SentryGun::onFrame() {
  const double t = time().time;
  if (t < nextUpdate) return;
  std::ostringstream line;
  line << t << ">=" << nextUpdate;
  log().add(engine::Log::Severity::Info, line.str(), object().path(), typeName());
  // Held inside int: a huge TimeShot stops the sentry instead of wrapping round.
  const double next = std::floor(t) + static_cast<double>(TimeShot);
  constexpr double top = std::numeric_limits<int>::max();
  // With TimeShot 2, a shot at 3.4 s sets 3 + 2 = 5, so a late frame does not shift the later
  // shots off whole seconds. With TimeShot 0 the result is 3, already past, and the next frame
  // fires again.
  nextUpdate = next >= top ? std::numeric_limits<int>::max() : static_cast<int>(next);
  fire();
}

void SentryGun::fire() {
  if (auto* sound = object().getComponent<engine::AudioSource>()) sound->play();
  engine::SceneObject* shot = world().spawn(rocket, object().position(), object().rotation());
  if (!shot) return;
  shot->requireComponent<engine::Rigidbody2D>().setVelocity({speed, speedY});
}

void SentryGun::onCheck(engine::ContentCheck& check) const {
  if (TimeShot < 1) check.warning(*this, "TimeShot", "below 1: the sentry fires every frame");
}

void SentryGun::describe(engine::TypeInfo<SentryGun>& t) {
  t.name("SentryGun")
      .field("rocket", &SentryGun::rocket)
      .field("speed", &SentryGun::speed, -1e6f, 1e6f)
      .field("speedY", &SentryGun::speedY, -1e6f, 1e6f)
      .field("TimeShot", &SentryGun::TimeShot)
      .state("nextUpdate", &SentryGun::nextUpdate);
}

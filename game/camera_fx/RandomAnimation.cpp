/*
 * Activation finds the Animator and draws one number, which onFrame then hands over every frame
 * until the next activation draws again. Bounds of 0 and 3 give 0, 1 or 2.
 */
#include "game/camera_fx/RandomAnimation.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"

void RandomAnimation::onActivate() {
  Ranimator.reset(object().getComponent<engine::Animator>());
  // Equal (or crossed) bounds give MinRange.
  RandomNumber = random().range(MinRange, MaxRange);
  // The number is drawn even without an Animator; warned_ keeps later activations from repeating
  // the message.
  if (!Ranimator && !warned_) {
    log().add(engine::Log::Severity::Warning, "no Animator on its object: nothing to set", object().path(), typeName());
    warned_ = true;
  }
}

void RandomAnimation::onFrame() {
  // Written each frame, so a value set elsewhere does not last.
  if (engine::Animator* animator = Ranimator.get()) animator->setInteger("RandomNumberparameter", RandomNumber);
}

void RandomAnimation::onCheck(engine::ContentCheck& check) const {
  if (!object().getComponent<engine::Animator>())
    check.error(*this, "Ranimator", "needs an Animator on its own object");
}

void RandomAnimation::describe(engine::TypeInfo<RandomAnimation>& t) {
  t.name("RandomAnimation")
      .field("MinRange", &RandomAnimation::MinRange)
      .field("MaxRange", &RandomAnimation::MaxRange)
      .state("RandomNumber", &RandomAnimation::RandomNumber);
}

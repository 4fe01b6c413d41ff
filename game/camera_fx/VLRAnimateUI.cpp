/*
 * Poses an object by hand: each frame writes the clip state's time and samples the pose from it.
 * onCreate binds the Animation and sees that it has the clip as a state, PlayAnimation resets the
 * clock and raises isAnimating, and onFrame steps on until the clip's length, then lowers the
 * flag.
 */
#include "game/camera_fx/VLRAnimateUI.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRAnimateUI::onCreate() {
  currentTime = previousTime = time().realtimeSinceStartup;
  animationObject.reset(object().getComponent<engine::Animation>());
  if (!animationObject) {
    log().add(engine::Log::Severity::Warning, "no Animation on its object: the intro does not play", object().path(),
              typeName());
    return;
  }
  // The later calls address the clip by name, so its state has to be there before the first
  // PlayAnimation.
  if (!introAnimation.empty() && !animationObject->hasState(introAnimation.name))
    animationObject->addClip(introAnimation.name);
}

void VLRAnimateUI::onActivate() {
  if (playOnEnabled) PlayAnimation();
}

void VLRAnimateUI::PlayAnimation() {
  if (introAnimation.empty() || !animationObject) return;
  animationTime = 0.f;
  // previousTime restarts as well, or the first step would count all the real time since the last
  // one as played.
  currentTime = previousTime = time().realtimeSinceStartup;
  isAnimating = true;
  animationObject->play(introAnimation.name);
}

void VLRAnimateUI::onFrame() {
  if (introAnimation.empty() || !isAnimating) return;
  engine::Animation* animation = animationObject.get();
  if (!animation) {
    isAnimating = false;
    return;
  }
  const std::string& state = introAnimation.name;
  const double now = time().realtimeSinceStartup;
  deltaTime = static_cast<float>(now - previousTime);
  currentTime = previousTime = now;
  // The pose of this frame is the time reached at the end of the last one.
  animation->setStateTime(state, animationTime);
  animation->sample();
  animationTime += deltaTime;
  // The intro's own length, not the Animation's default clip: a panel whose default clip is
  // longer or shorter still ends its intro where the intro ends.
  const float length = animation->clipLength(state);
  // A step can pass the end, so the pose is set to exactly the length: at 0.49 s of a 0.5 s clip,
  // a step of 0.02 s gives 0.51, and the pose at 0.5 is sampled in this same frame.
  if (animationTime >= length) {
    animation->setStateTime(state, length);
    animation->sample();
    isAnimating = false;
  }
}

void VLRAnimateUI::onCheck(engine::ContentCheck& check) const {
  if (!introAnimation.empty() && !object().getComponent<engine::Animation>())
    check.error(*this, "animationObject", "needs an Animation on its own object to play '" + introAnimation.name + "'");
}

void VLRAnimateUI::describe(engine::TypeInfo<VLRAnimateUI>& t) {
  t.name("VLRAnimateUI", "Velorra")
      .field("introAnimation", &VLRAnimateUI::introAnimation)
      .field("playOnEnabled", &VLRAnimateUI::playOnEnabled)
      .state("currentTime", &VLRAnimateUI::currentTime)
      .state("previousTime", &VLRAnimateUI::previousTime)
      .state("deltaTime", &VLRAnimateUI::deltaTime)
      .state("animationTime", &VLRAnimateUI::animationTime)
      .state("isAnimating", &VLRAnimateUI::isAnimating)
      .op("PlayAnimation", &VLRAnimateUI::PlayAnimation);
}

}  // namespace Velorra

#pragma once
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// The intro of an interface panel, on real time so it plays in a paused game: each frame it
// poses its object from introAnimation at the real seconds since the intro started, through
// the object's Animation, until the clip's length is reached (the final pose).
class VLRAnimateUI : public engine::Component {
 public:
  // The intro clip; an Animation on the same object plays it (added as a state when missing).
  engine::AnimationClipRef introAnimation;
  // Play the intro on every activation.
  bool playOnEnabled = true;

  VLRAnimateUI() { animationObject.setLabel("animationObject"); }
  void onCreate() override;
  void onActivate() override;
  void onFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  // Restarts the intro from its beginning.
  void PlayAnimation();
  bool isPlayingIntro() const { return isAnimating; }

  static void describe(engine::TypeInfo<VLRAnimateUI>& t);

 private:
  // Real time of the latest step and of the one before, and the real seconds between them.
  double currentTime = 0.0;
  double previousTime = 0.0;
  float deltaTime = 0.f;
  engine::Ref<engine::Animation> animationObject;
  // Position in the clip, seconds.
  float animationTime = 0.f;
  bool isAnimating = false;
};

}  // namespace Velorra

#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// Draws a number from MinRange to MaxRange (exclusive) on every activation and keeps its
// object's animator parameter "RandomNumberparameter" at it, for transitions to branch on.
class RandomAnimation : public engine::Component {
 public:
  int MinRange = 0;
  int MaxRange = 0;

  RandomAnimation() { Ranimator.setLabel("Ranimator"); }
  void onActivate() override;
  void onFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<RandomAnimation>& t);

 private:
  engine::Ref<engine::Animator> Ranimator;
  int RandomNumber = 0;
  bool warned_ = false;
};

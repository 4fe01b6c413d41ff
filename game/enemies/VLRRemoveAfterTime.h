#pragma once
#include "engine/anim/AnimationClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Removes its object removeAfterTime seconds after its first frame; a removal clip, when set,
// plays during the last part of that time, and an effect is spawned where the object was.
class VLRRemoveAfterTime : public engine::Component {
 public:
  // Total lifetime in seconds.
  float removeAfterTime = 10.f;
  // Played on the object's clip player just before removal; may be empty.
  engine::AnimationClipRef removeAnimation;
  // Spawned at removal; may be empty.
  engine::TemplateRef removeEffect;

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<VLRRemoveAfterTime>& t);

 private:
  engine::Routine Remove(float delay, float clipLength);
};

}  // namespace Velorra

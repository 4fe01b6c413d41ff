#include "game/enemies/VLRRemoveAfterTime.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRRemoveAfterTime::onFirstFrame() {
  float clipLength = 0.f;
  if (!removeAnimation.empty()) {
    if (auto* player = object().getComponent<engine::Animation>()) {
      if (!player->hasState(removeAnimation.name)) player->addClip(removeAnimation.name);
      clipLength = player->clipLength(removeAnimation.name);
    } else {
      // Without a clip player the clip cannot play; the object still goes on time.
      log().warning("VLRRemoveAfterTime on '" + object().path() + "': no Animation to play '" + removeAnimation.name +
                    "'; removed without it");
    }
  }
  startRoutine(Remove(std::max(0.f, removeAfterTime - clipLength), clipLength));
}

engine::Routine VLRRemoveAfterTime::Remove(float delay, float clipLength) {
  // The end is counted from the first frame, so the clip's wait does not add a frame of its own.
  const double end = time().time + static_cast<double>(delay) + static_cast<double>(clipLength);
  co_await engine::waitSeconds(delay);
  if (clipLength > 0.f) {
    object().requireComponent<engine::Animation>().play(removeAnimation.name);
    co_await engine::waitSeconds(static_cast<float>(end - time().time));
  }
  if (!removeEffect.empty()) world().spawn(removeEffect, object().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
  world().destroy(&object());
}

void VLRRemoveAfterTime::describe(engine::TypeInfo<VLRRemoveAfterTime>& t) {
  t.name("VLRRemoveAfterTime", "Velorra")
      .field("removeAfterTime", &VLRRemoveAfterTime::removeAfterTime, 0.f, 1e9f)
      .field("removeAnimation", &VLRRemoveAfterTime::removeAnimation)
      .field("removeEffect", &VLRRemoveAfterTime::removeEffect);
}

}  // namespace Velorra

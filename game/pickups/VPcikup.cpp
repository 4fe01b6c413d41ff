/*
 * Plays the clip where the pickup is, but spawns the randomly picked reward at the configured
 * dropPoint.
 */
#include "game/pickups/VPcikup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void VPcikup::grant(engine::SceneObject&) {
  engine::AudioSource::playClipAtPoint(world(), pickupClip, object().position());
  const engine::TemplateRef* reward = random().pick(pickupEffect);
  // glm takes w first, so this quaternion is the identity and the reward appears unrotated.
  if (reward && !reward->empty()) world().spawn(*reward, dropPoint, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void VPcikup::describe(engine::TypeInfo<VPcikup>& t) {
  t.name("VPcikup")
      .field("pickupClip", &VPcikup::pickupClip)
      .field("pickupEffect", &VPcikup::pickupEffect)
      .field("dropPoint", &VPcikup::dropPoint);
  describePickup(t);
}

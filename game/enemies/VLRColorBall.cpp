/*
 * Handles the first trigger contact with the wanted tag: it offers the colour list to the toucher,
 * hides the ball and spawns the effect.
 */
#include "game/enemies/VLRColorBall.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRColorBall::onTriggerEnter(const engine::Contact2D& contact) {
  if (contact.otherTag != touchTargetTag || isTouched) return;
  // Set before the message goes out and not cleared on reactivation, so a ball switched on again
  // stays spent.
  isTouched = true;
  engine::World& w = world();
  w.sendMessage(*contact.otherObject, "RandomColor", possibleColors, engine::World::Receivers::Optional);
  const glm::vec3 at = object().position();
  object().setActive(false);
  if (!pickupEffect.empty()) w.spawn(pickupEffect, at, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void VLRColorBall::describe(engine::TypeInfo<VLRColorBall>& t) {
  t.name("VLRColorBall", "Velorra")
      .field("possibleColors", &VLRColorBall::possibleColors)
      .field("touchTargetTag", &VLRColorBall::touchTargetTag)
      .field("pickupEffect", &VLRColorBall::pickupEffect)
      .state("isTouched", &VLRColorBall::isTouched);
}

}  // namespace Velorra

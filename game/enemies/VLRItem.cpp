/*
 * Turns one trigger contact into a pickup: messages go out in list order, then sound, effect and
 * removal follow. Each message is routed by its own tag, either to the toucher or to a tagged
 * object elsewhere.
 */
#include "game/enemies/VLRItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRItem::onTriggerEnter(const engine::Contact2D& contact) {
  if (isPickedUp || contact.otherTag != touchTargetTag) return;
  // Set before anything is sent, so a further contact cannot send the messages twice, even when
  // removeOnPickup is off and the item stays.
  isPickedUp = true;
  engine::World& w = world();
  for (const Types::TouchFunction& f : touchFunctions) {
    if (f.functionName.empty()) continue;
    // This branch passes the item itself and ignores functionParameter.
    if (f.targetTag == "TouchTarget")
      // Sent to whoever listens on the touching object: the hero need not take every message.
      w.sendMessage(*contact.otherObject, f.functionName,
                    engine::Value(std::in_place_type<engine::SceneObject*>, &object()),
                    engine::World::Receivers::Optional);
    else if (!f.targetTag.empty())
      w.sendMessageToTag(f.targetTag, f.functionName, f.functionParameter);
  }
  const glm::vec3 at = object().position();
  if (!soundPickup.empty()) {
    engine::SceneObject* source = soundSource.get();
    // A null source, or one without an AudioSource, falls back to playing the clip at the item's
    // position.
    if (auto* audio = source ? source->getComponent<engine::AudioSource>() : nullptr)
      audio->playOneShot(soundPickup);
    else
      engine::AudioSource::playClipAtPoint(w, soundPickup, at);
  }
  if (!pickupEffect.empty()) w.spawn(pickupEffect, at, glm::quat(1.f, 0.f, 0.f, 0.f));
  if (removeOnPickup) w.destroy(&object());
}

void VLRItem::describe(engine::TypeInfo<VLRItem>& t) {
  t.name("VLRItem", "Velorra")
      .field("touchTargetTag", &VLRItem::touchTargetTag)
      .field("touchFunctions", &VLRItem::touchFunctions)
      .field("pickupEffect", &VLRItem::pickupEffect)
      .field("removeOnPickup", &VLRItem::removeOnPickup)
      .state("isPickedUp", &VLRItem::isPickedUp)
      .field("soundPickup", &VLRItem::soundPickup)
      .state("soundSource", &VLRItem::soundSource);
}

}  // namespace Velorra

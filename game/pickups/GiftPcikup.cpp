/*
 * Plays the clip and spawns one randomly picked reward with the gift's own position and rotation;
 * the hero is not touched.
 */
#include "game/pickups/GiftPcikup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void GiftPcikup::grant(engine::SceneObject&) {
  engine::AudioSource::playClipAtPoint(world(), pickupClip, object().position());
  const engine::TemplateRef* reward = random().pick(pickupEffect);
  // An entry without a template can be picked too, and then the gift releases nothing.
  if (reward && !reward->empty()) world().spawn(*reward, object().position(), object().rotation());
}

void GiftPcikup::describe(engine::TypeInfo<GiftPcikup>& t) {
  t.name("GiftPcikup").field("pickupClip", &GiftPcikup::pickupClip).field("pickupEffect", &GiftPcikup::pickupEffect);
  describePickup(t);
}

/*
 * Adds one bomb through the hero's LayBombs component, which the hero must carry.
 */
#include "game/pickups/BombPickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/player/LayBombs.h"

void BombPickup::grant(engine::SceneObject& hero) {
  // Played at a point rather than on the crate, because Pickup destroys the crate right after
  // grant.
  engine::AudioSource::playClipAtPoint(world(), pickupClip, object().position());
  hero.requireComponent<LayBombs>().addBombs(1);
}

void BombPickup::describe(engine::TypeInfo<BombPickup>& t) {
  t.name("BombPickup").field("pickupClip", &BombPickup::pickupClip);
  describePickup(t);
}

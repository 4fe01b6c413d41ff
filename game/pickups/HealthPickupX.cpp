/*
 * Heals and plays a clip on collection, leaving creation, landing and expiry to Pickup.
 */
#include "game/pickups/HealthPickupX.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void HealthPickupX::grant(engine::SceneObject& hero) {
  // A negative bonus is accepted: -10 at health 5 ends at 0, not -5.
  heal(hero, healthBonus);
  engine::AudioSource::playClipAtPoint(world(), collect, object().position());
}

void HealthPickupX::describe(engine::TypeInfo<HealthPickupX>& t) {
  t.name("HealthPickupX")
      .field("healthBonus", &HealthPickupX::healthBonus, -1e6f, 1e6f)
      .field("collect", &HealthPickupX::collect);
  describePickup(t);
}

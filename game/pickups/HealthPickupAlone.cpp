/*
 * Heals the hero and has the crate spawner start its next delivery. The order is placed only in
 * grant, so a heart that expires uncollected orders nothing. The base is built without the landing
 * animation, so touching ground sends no "Land" trigger.
 */
#include "game/pickups/HealthPickupAlone.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

HealthPickupAlone::HealthPickupAlone() : Pickup(19.f, false) { pickupSpawner.setLabel("pickupSpawner"); }

void HealthPickupAlone::onCreate() {
  Pickup::onCreate();
  pickupSpawner.reset(engine::firstComponentOf<PickupSpawner>(world().findByName("pickupManager")));
}

void HealthPickupAlone::grant(engine::SceneObject& hero) {
  // The crate is chosen by the health read after the delivery wait, so damage taken meanwhile
  // counts as well as this bonus.
  heal(hero, healthBonus);
  // The order runs on the spawner, so it outlives this heart.
  if (PickupSpawner* spawner = pickupSpawner.get()) spawner->startRoutine(spawner->DeliverPickup());
  engine::AudioSource::playClipAtPoint(world(), collect, object().position());
}

void HealthPickupAlone::describe(engine::TypeInfo<HealthPickupAlone>& t) {
  t.name("HealthPickupAlone")
      .field("healthBonus", &HealthPickupAlone::healthBonus, -1e6f, 1e6f)
      .field("collect", &HealthPickupAlone::collect);
  describePickup(t);
}

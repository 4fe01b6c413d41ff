/*
 * Heals the hero and raises the heart spawner's flag H, with the spawner looked up by object name
 * on creation.
 */
#include "game/pickups/HealthPickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

HealthPickup::HealthPickup() : Pickup(19.f, true) { pickupSpawner.setLabel("pickupSpawner"); }

void HealthPickup::onCreate() {
  // The base call binds the animator that later receives "Land".
  Pickup::onCreate();
  pickupSpawner.reset(engine::firstComponentOf<HeartSpawner>(world().findByName("HeartRespawner [1]")));
}

void HealthPickup::onFirstFrame() {
  // The base call schedules the expiry; without it an uncollected heart would stay.
  Pickup::onFirstFrame();
  // Arming already here lets the spawner order again even if this heart expires uncollected.
  if (HeartSpawner* spawner = pickupSpawner.get()) spawner->H = true;
}

void HealthPickup::grant(engine::SceneObject& hero) {
  heal(hero, healthBonus);
  if (HeartSpawner* spawner = pickupSpawner.get()) spawner->H = true;
  engine::AudioSource::playClipAtPoint(world(), collect, object().position());
}

void HealthPickup::describe(engine::TypeInfo<HealthPickup>& t) {
  t.name("HealthPickup")
      .field("healthBonus", &HealthPickup::healthBonus, -1e6f, 1e6f)
      .field("collect", &HealthPickup::collect);
  describePickup(t);
}

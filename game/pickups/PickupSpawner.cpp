/*
 * Drops one crate for each run of DeliverPickup, the first started here and later ones by whoever
 * starts the routine again. Each run waits, draws a drop point, reads the hero's health and picks
 * a template by it. There is no armed flag, so runs that overlap each make their own drop.
 */
#include "game/pickups/PickupSpawner.h"

#include "engine/core/World.h"
#include "game/pickups/PickupDrop.h"

PickupSpawner::PickupSpawner() { playerHealth.setLabel("playerHealth"); }

void PickupSpawner::onCreate() {
  playerHealth.reset(engine::firstComponentOf<PlayerHealth>(world().findWithTag("Player")));
}

void PickupSpawner::onFirstFrame() { startRoutine(DeliverPickup()); }

engine::Routine PickupSpawner::DeliverPickup() {
  co_await engine::waitSeconds(pickupDeliveryTime);
  glm::vec3 at = pickupDropPoint(random(), dropRangeLeft, dropRangeRight);
  // Without a hero there is no health to choose by, and nobody to catch it.
  PlayerHealth* hero = playerHealth.get();
  // The run ends without a retry.
  if (!hero) co_return;
  const float health = hero->health;
  const engine::TemplateRef* crate = nullptr;
  // With three templates, health 65 or more takes the first and 30 or less the second, while 50
  // draws from all three, the first two included.
  if (health >= highHealth)
    crate = pickups.empty() ? nullptr : &pickups[0];
  else if (health <= lowHealth)
    crate = pickups.size() < 2 ? nullptr : &pickups[1];
  else
    crate = random().pick(pickups);
  // A list too short for the chosen entry leaves crate null, and nothing is dropped.
  if (crate && !crate->empty()) world().spawn(*crate, at, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void PickupSpawner::describe(engine::TypeInfo<PickupSpawner>& t) {
  t.name("PickupSpawner")
      .field("pickups", &PickupSpawner::pickups)
      .field("pickupDeliveryTime", &PickupSpawner::pickupDeliveryTime, 0.f, 1e6f)
      .field("dropRangeLeft", &PickupSpawner::dropRangeLeft, -1e6f, 1e6f)
      .field("dropRangeRight", &PickupSpawner::dropRangeRight, -1e6f, 1e6f)
      .state("highHealth", &PickupSpawner::highHealth)
      .state("lowHealth", &PickupSpawner::lowHealth)
      .op("DeliverPickup", &PickupSpawner::DeliverPickup);
}

/*
 * Polls the hero's health each frame and starts a delayed drop when H is up and the health is 30
 * or less. The order lowers H, and the heart that arrives raises it again.
 */
#include "game/pickups/HeartSpawner.h"

#include "engine/core/World.h"
#include "game/pickups/PickupDrop.h"

HeartSpawner::HeartSpawner() { playerHealth.setLabel("playerHealth"); }

void HeartSpawner::onCreate() {
  playerHealth.reset(engine::firstComponentOf<PlayerHealth>(world().findWithTag("Player")));
}

void HeartSpawner::onFrame() {
  // Once the hero is gone (the run is over) nothing more is ordered.
  PlayerHealth* health = playerHealth.get();
  // H starts down by default, so the first order needs it set in content or by a HealthPickup in
  // play.
  if (!health || !H || health->health > lowHealth) return;
  startRoutine(DeliverPickup());
  // Lowered along with the order, or each frame of the wait would start another delivery.
  H = false;
}

engine::Routine HeartSpawner::DeliverPickup() {
  co_await engine::waitSeconds(pickupDeliveryTime);
  glm::vec3 at = pickupDropPoint(random(), dropRangeLeft, dropRangeRight);
  // Health is not tested again, so a hero back at 80 after the wait still gets the heart.
  if (!pickups.empty() && !pickups.front().empty()) world().spawn(pickups.front(), at, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void HeartSpawner::describe(engine::TypeInfo<HeartSpawner>& t) {
  t.name("HeartSpawner")
      .field("pickups", &HeartSpawner::pickups)
      .field("pickupDeliveryTime", &HeartSpawner::pickupDeliveryTime, 0.f, 1e6f)
      .field("dropRangeLeft", &HeartSpawner::dropRangeLeft, -1e6f, 1e6f)
      .field("dropRangeRight", &HeartSpawner::dropRangeRight, -1e6f, 1e6f)
      .field("H", &HeartSpawner::H)
      .state("lowHealth", &HeartSpawner::lowHealth)
      .op("DeliverPickup", &HeartSpawner::DeliverPickup);
}

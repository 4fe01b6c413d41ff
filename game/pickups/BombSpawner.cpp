/*
 * Watches the hero's health each frame and, while armed, starts one delayed delivery at 65 or
 * more. The health reference is taken once, on creation, from the object tagged "Player", and is
 * tested again before each use. Nothing here sets B again, so a further crate needs it raised from
 * outside.
 */
#include "game/pickups/BombSpawner.h"

#include "engine/core/World.h"
#include "game/pickups/PickupDrop.h"

BombSpawner::BombSpawner() { playerHealth.setLabel("playerHealth"); }

void BombSpawner::onCreate() {
  playerHealth.reset(engine::firstComponentOf<PlayerHealth>(world().findWithTag("Player")));
}

void BombSpawner::onFrame() {
  // Once the hero is gone (the run is over) nothing more is ordered.
  PlayerHealth* health = playerHealth.get();
  // Health 64 returns here and leaves B armed for a later frame; 65 goes on to order.
  if (!health || !B || health->health < highHealth) return;
  startRoutine(DeliverPickup());
  // Left up, B would start another delivery on each frame of the wait.
  B = false;
}

engine::Routine BombSpawner::DeliverPickup() {
  co_await engine::waitSeconds(pickupDeliveryTime);
  glm::vec3 at = pickupDropPoint(random(), dropRangeLeft, dropRangeRight);
  PlayerHealth* hero = playerHealth.get();
  // A hero at 70 when the crate was ordered but at 50 after the wait gets nothing, and B is
  // already spent.
  if (!hero || hero->health < highHealth) co_return;
  if (!pickups.empty() && !pickups.front().empty()) world().spawn(pickups.front(), at, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void BombSpawner::describe(engine::TypeInfo<BombSpawner>& t) {
  t.name("BombSpawner")
      .field("pickups", &BombSpawner::pickups)
      .field("pickupDeliveryTime", &BombSpawner::pickupDeliveryTime, 0.f, 1e6f)
      .field("dropRangeLeft", &BombSpawner::dropRangeLeft, -1e6f, 1e6f)
      .field("dropRangeRight", &BombSpawner::dropRangeRight, -1e6f, 1e6f)
      .field("B", &BombSpawner::B)
      .state("highHealth", &BombSpawner::highHealth)
      .op("DeliverPickup", &BombSpawner::DeliverPickup);
}

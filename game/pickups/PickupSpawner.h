#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/player/PlayerHealth.h"

// Sends a crate from above a few seconds after the level starts and again each time a
// HealthPickupAlone heart is collected. Which crate follows the hero's health at the drop: the
// first template at high health, the second at low health, any of them in between. Lives on
// "pickupManager".
class PickupSpawner : public engine::Component {
 public:
  // The crates (at least two).
  std::vector<engine::TemplateRef> pickups;
  // Seconds between the order and the drop.
  float pickupDeliveryTime = 5.f;
  // World x range of a drop.
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;

  PickupSpawner();
  void onCreate() override;
  void onFirstFrame() override;
  // The delivery: waits, then drops the crate the hero's health calls for.
  engine::Routine DeliverPickup();

  static void describe(engine::TypeInfo<PickupSpawner>& t);

 private:
  float highHealth = 65.f;
  float lowHealth = 30.f;
  engine::Ref<PlayerHealth> playerHealth;
};

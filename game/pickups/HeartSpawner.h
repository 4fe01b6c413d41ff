#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/player/PlayerHealth.h"

// Sends a heart from above when the hero's health is low, one order at a time: an order clears
// the armed flag H, and each heart (HealthPickup) sets it again when it comes into play and when
// collected. Lives on "HeartRespawner [1]", where the hearts find it.
class HeartSpawner : public engine::Component {
 public:
  // Only the first entry is used: the heart template.
  std::vector<engine::TemplateRef> pickups;
  // Seconds between the order and the drop.
  float pickupDeliveryTime = 7.f;
  // World x range of a drop.
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;
  // Armed: a heart may be ordered.
  bool H = false;

  HeartSpawner();
  void onCreate() override;
  void onFrame() override;
  // The delivery: waits, then drops the heart.
  engine::Routine DeliverPickup();

  static void describe(engine::TypeInfo<HeartSpawner>& t);

 private:
  // Health at or below which a heart is ordered.
  float lowHealth = 30.f;
  engine::Ref<PlayerHealth> playerHealth;
};

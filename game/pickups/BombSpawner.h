#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/player/PlayerHealth.h"

// Sends one bomb crate from above when the hero's health is high: the armed flag B is used up by
// the one order, and the crate drops only if the health is still high when it arrives.
class BombSpawner : public engine::Component {
 public:
  // Only the first entry is used: the bomb crate.
  std::vector<engine::TemplateRef> pickups;
  // Seconds between the order and the drop.
  float pickupDeliveryTime = 5.f;
  // World x range of a drop.
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;
  // Armed: the one crate may be ordered.
  bool B = false;

  BombSpawner();
  void onCreate() override;
  void onFrame() override;
  // The delivery: waits, then drops the crate if the health is still high.
  engine::Routine DeliverPickup();

  static void describe(engine::TypeInfo<BombSpawner>& t);

 private:
  float highHealth = 65.f;
  engine::Ref<PlayerHealth> playerHealth;
};

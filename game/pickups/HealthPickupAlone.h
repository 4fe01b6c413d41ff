#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/pickups/Pickup.h"
#include "game/pickups/PickupSpawner.h"

// A heart that lands without a carrier animation; collecting it orders the next crate from the
// crate spawner on "pickupManager". Lasts 19 s.
class HealthPickupAlone : public Pickup {
 public:
  // Health restored on collection (health stays within 0..100).
  float healthBonus = 0.f;
  // Played once at the pickup on collection.
  engine::AudioClip collect;

  HealthPickupAlone();
  void onCreate() override;

  static void describe(engine::TypeInfo<HealthPickupAlone>& t);

 protected:
  void grant(engine::SceneObject& hero) override;

 private:
  // The crate spawner on "pickupManager"; without one no crate is ordered.
  engine::Ref<PickupSpawner> pickupSpawner;
};

#pragma once
#include "engine/audio/AudioClip.h"
#include "game/pickups/Pickup.h"

// A heart with no link to any spawner. Lasts 19 s.
class HealthPickupX : public Pickup {
 public:
  // Health restored on collection (health stays within 0..100).
  float healthBonus = 0.f;
  // Played once at the pickup on collection.
  engine::AudioClip collect;

  HealthPickupX() : Pickup(19.f, true) {}

  static void describe(engine::TypeInfo<HealthPickupX>& t);

 protected:
  void grant(engine::SceneObject& hero) override;
};

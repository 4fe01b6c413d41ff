#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/pickups/HeartSpawner.h"
#include "game/pickups/Pickup.h"

// A heart from the heart spawner: it re-arms the spawner (HeartSpawner.H) when it comes into
// play and again when collected. Lasts 19 s.
class HealthPickup : public Pickup {
 public:
  // Health restored on collection (health stays within 0..100).
  float healthBonus = 0.f;
  // Played once at the pickup on collection.
  engine::AudioClip collect;

  HealthPickup();
  void onCreate() override;
  void onFirstFrame() override;

  static void describe(engine::TypeInfo<HealthPickup>& t);

 protected:
  void grant(engine::SceneObject& hero) override;

 private:
  // The heart spawner on "HeartRespawner [1]"; a scene without one re-arms nothing.
  engine::Ref<HeartSpawner> pickupSpawner;
};

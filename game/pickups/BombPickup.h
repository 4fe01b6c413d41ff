#pragma once
#include "engine/audio/AudioClip.h"
#include "game/pickups/Pickup.h"

// A bomb crate: one bomb for the hero and the bomb indicator on. Lasts 15 s.
class BombPickup : public Pickup {
 public:
  // Played once at the crate on collection.
  engine::AudioClip pickupClip;

  BombPickup() : Pickup(15.f, true) {}

  static void describe(engine::TypeInfo<BombPickup>& t);

 protected:
  void grant(engine::SceneObject& hero) override;
};

#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/TemplateRef.h"
#include "game/pickups/Pickup.h"

// A gift: releases one reward, picked at random from pickupEffect, where the gift is. Lasts 11 s.
class GiftPcikup : public Pickup {
 public:
  // Played once at the gift on collection.
  engine::AudioClip pickupClip;
  // Reward candidates; an empty list releases nothing.
  std::vector<engine::TemplateRef> pickupEffect;

  GiftPcikup() : Pickup(11.f, true) {}

  static void describe(engine::TypeInfo<GiftPcikup>& t);

 protected:
  void grant(engine::SceneObject& hero) override;
};

#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/TemplateRef.h"
#include "game/pickups/Pickup.h"

// A gift whose reward, picked at random from pickupEffect, appears at a fixed point of the world
// wherever the gift was caught. Lasts 11 s.
class VPcikup : public Pickup {
 public:
  // Played once at the gift on collection.
  engine::AudioClip pickupClip;
  // Reward candidates; an empty list releases nothing.
  std::vector<engine::TemplateRef> pickupEffect;
  // World position of the reward.
  glm::vec3 dropPoint{0.7f, -2.25f, 0.f};

  VPcikup() : Pickup(11.f, true) {}

  static void describe(engine::TypeInfo<VPcikup>& t);

 protected:
  void grant(engine::SceneObject& hero) override;
};

#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerControl.h"

// The hero's health: enemy contacts cost health with knock-back, a sound, an effect and a camera
// kick, at most once per repeat period; the first contact after health ran out kills the hero,
// who then falls through the level.
class PlayerHealth : public engine::Component {
 public:
  // Current health; 100 is full (the bar is scaled on it).
  float health = 100.f;
  // Seconds after a hit during which enemy contacts are ignored.
  float repeatDamagePeriod = 2.f;
  // Hurt sounds; one per hit.
  std::vector<engine::AudioClip> ouchClips;
  // Scale of the knock-back force.
  float hurtForce = 10.f;
  // Health lost per hit.
  float damageAmount = 10.f;
  // Effects spawned on each hit, one picked at random; an empty slot spawns nothing.
  std::vector<engine::TemplateRef> PartyStuff;
  // Seconds added to the camera shake per hit, and the strength set.
  float SetShakeDuration = 0.3f;
  float SetShakeForce = 0.7f;

  PlayerHealth();
  void onCreate() override;
  void onCollisionEnter(const engine::Contact2D& contact) override;
  // Redraws the health bar from `health` (also called by health pickups).
  void UpdateHealthBar();
  // Spawns one random hit effect at the hero.
  void PartyEffect();

  // Game time of the last hit, seconds.
  double getLastHitTime() const { return lastHitTime; }

  static void describe(engine::TypeInfo<PlayerHealth>& t);

 private:
  void TakeDamage(engine::SceneObject& enemy);
  void Die();

  engine::Ref<engine::SpriteRenderer> healthBar;
  double lastHitTime = 0.0;
  glm::vec3 healthScale{1.f};
  engine::Ref<PlayerControl> playerControl;
  engine::Ref<engine::Animator> anim;
};

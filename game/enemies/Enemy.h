#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/Score.h"

// A walking enemy: walks at a constant speed in the direction of its horizontal scale, turns in
// front of obstacles, shows a damaged look at one hit point and dies into a falling corpse that
// adds a skull to the run. Enemies get extra hit points at high player levels.
class Enemy : public engine::Component {
 public:
  // Walking speed factor, world units per second.
  float moveSpeed = 2.f;
  // Hit points (raised on creation from player level 14 on).
  int HP = 2;
  // Body sprite after death.
  engine::SpriteRef deadEnemy;
  // Body sprite at exactly one hit point; empty keeps the sprite.
  engine::SpriteRef damagedEnemy;
  // Range of the torque applied at death.
  float deathSpinMin = -100.f;
  float deathSpinMax = 100.f;
  // Drop candidates; one is spawned at death.
  std::vector<engine::TemplateRef> GemSpawn;
  // The enemy's weapon object, destroyed at death.
  engine::Ref<engine::SceneObject> Weaponz;
  // Also turn when the body collides with an "Obstacle".
  bool FlipAlways = false;

  Enemy();
  void onCreate() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const engine::Contact2D& contact) override;
  // Takes one hit point.
  void Hurt();
  // Turns round by mirroring the horizontal scale.
  void Flip();
  bool isDead() const { return dead; }

  static void describe(engine::TypeInfo<Enemy>& t);

 private:
  void Death();

  engine::Ref<engine::SpriteRenderer> ren;
  engine::Ref<engine::SceneObject> frontCheck;
  bool dead = false;
  engine::Ref<Score> score;
  std::vector<engine::Collider2D*> probe_;
};

#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/player/PlayerControl.h"

// A level gun: fires one projectile every frame while active, at (speed, 0) in world space.
class GunEnemy : public engine::Component {
 public:
  engine::TemplateRef rocket;
  // Horizontal projectile velocity; its sign sets the direction.
  float speed = 20.f;

  GunEnemy();
  void onCreate() override;
  void onFrame() override;

  // Its projectile template carries the Rigidbody2D that the shot's speed is given to.
  void onCheck(engine::ContentCheck& check) const override;
  static void describe(engine::TypeInfo<GunEnemy>& t);

 private:
  // Found like the hero gun's, never read.
  engine::Ref<PlayerControl> playerCtrl;
  engine::Ref<engine::Animator> anim;
};

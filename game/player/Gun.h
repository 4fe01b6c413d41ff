#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/player/PlayerControl.h"

// The hero's gun: one rocket straight ahead per press of the on-screen button "Fire1".
class Gun : public engine::Component {
 public:
  // Projectile template (a 2D rigid body with Rocket or RocketWater).
  engine::TemplateRef rocket;
  // Projectile speed, world units per second.
  float speed = 20.f;

  Gun();
  void onCreate() override;
  void onFrame() override;

  // Its projectile template carries the Rigidbody2D that the shot's speed is given to.
  void onCheck(engine::ContentCheck& check) const override;
  static void describe(engine::TypeInfo<Gun>& t);

 private:
  engine::Ref<PlayerControl> playerCtrl;
  engine::Ref<engine::Animator> anim;
};

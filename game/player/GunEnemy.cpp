/*
 * Plays its sound and spawns a projectile in each frame update, with no input, timer or ammunition
 * count in between. The projectile takes the gun's rotation, but its velocity does not depend on
 * it.
 */
#include "game/player/GunEnemy.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/player/WeaponRoot.h"

GunEnemy::GunEnemy() {
  playerCtrl.setLabel("playerCtrl");
  anim.setLabel("anim");
}

void GunEnemy::onCreate() {
  engine::SceneObject& root = WeaponRoot::of(object());
  anim.reset(root.getComponent<engine::Animator>());
  playerCtrl.reset(root.getComponent<PlayerControl>());
}

void GunEnemy::onFrame() {
  object().requireComponent<engine::AudioSource>().play();
  engine::SceneObject* shot = world().spawn(rocket, object().position(), object().rotation());
  if (!shot) return;
  // Turning the gun does not turn the line of fire: a speed of -20 gives (-20, 0) at any rotation.
  shot->requireComponent<engine::Rigidbody2D>().setVelocity({speed, 0.f});
}

void GunEnemy::onCheck(engine::ContentCheck& check) const { WeaponRoot::checkProjectile(*this, rocket, check); }

void GunEnemy::describe(engine::TypeInfo<GunEnemy>& t) {
  t.name("GunEnemy")
      .field("rocket", &GunEnemy::rocket)
      .field("speed", &GunEnemy::speed, -engine::Rigidbody2D::kMaxContentSpeed, engine::Rigidbody2D::kMaxContentSpeed);
}

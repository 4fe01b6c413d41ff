/*
 * Fires the hero's projectile on a button press. Creation takes the Animator and PlayerControl
 * from the object that WeaponRoot returns; each press then triggers the animation and sound and
 * spawns a shot whose rotation and velocity both follow facingRight.
 */
#include "game/player/Gun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/player/WeaponRoot.h"

Gun::Gun() {
  playerCtrl.setLabel("playerCtrl");
  anim.setLabel("anim");
}

void Gun::onCreate() {
  engine::SceneObject& root = WeaponRoot::of(object());
  anim.reset(root.getComponent<engine::Animator>());
  playerCtrl.reset(root.getComponent<PlayerControl>());
}

void Gun::onFrame() {
  if (!world().require<engine::InputState>().getTouchButtonDown("Fire1")) return;
  anim->setTrigger("Shoot");
  object().requireComponent<engine::AudioSource>().play();
  bool right = playerCtrl->facingRight;
  // PlayerControl turns the hero by mirroring its scale, not by rotating it, so the shot's angle
  // comes from the flag: 0 for right, half a turn about z for left.
  glm::quat rot = glm::angleAxis(right ? 0.f : glm::pi<float>(), glm::vec3(0.f, 0.f, 1.f));
  engine::SceneObject* shot = world().spawn(rocket, object().position(), rot);
  if (!shot) return;
  shot->requireComponent<engine::Rigidbody2D>().setVelocity({right ? speed : -speed, 0.f});
}

void Gun::onCheck(engine::ContentCheck& check) const { WeaponRoot::checkProjectile(*this, rocket, check); }

void Gun::describe(engine::TypeInfo<Gun>& t) {
  t.name("Gun")
      .field("rocket", &Gun::rocket)
      .field("speed", &Gun::speed, -engine::Rigidbody2D::kMaxContentSpeed, engine::Rigidbody2D::kMaxContentSpeed);
}

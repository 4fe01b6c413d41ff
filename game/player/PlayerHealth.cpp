/*
 * Turns enemy contacts into damage and, once health is used up, into death. onCollisionEnter
 * filters contacts by tag and by the time since the last hit, then calls TakeDamage or Die.
 * TakeDamage pushes the hero back, lowers health, redraws the bar and shakes the camera; Die
 * switches off the controls and starts the death animation.
 */
#include "game/player/PlayerHealth.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/player/CameraShake.h"
#include "game/player/Gun.h"

PlayerHealth::PlayerHealth() {
  healthBar.setLabel("healthBar");
  playerControl.setLabel("playerControl");
  anim.setLabel("anim");
}

void PlayerHealth::onCreate() {
  playerControl.reset(object().getComponent<PlayerControl>());
  anim.reset(object().getComponent<engine::Animator>());
  engine::SceneObject* bar = world().findByName("HealthBar");
  healthBar.reset(bar ? bar->getComponent<engine::SpriteRenderer>() : nullptr);
  // Remembers the full-health scale before any hit, because UpdateHealthBar overwrites the scale
  // of this same object.
  if (bar) healthScale = bar->localScale();
}

void PlayerHealth::onCollisionEnter(const engine::Contact2D& contact) {
  if (contact.otherTag != "Enemy") return;
  // Strictly after the period: a contact exactly at its end is still ignored.
  double now = time().time;
  if (!(now > lastHitTime + repeatDamagePeriod)) return;
  // The hit that empties the health does not kill: with health 10 and damage 10 it leaves 0, and
  // the next enemy contact after the period calls Die.
  if (health > 0.f) {
    TakeDamage(*contact.otherObject);
    lastHitTime = now;
  } else {
    Die();
  }
}

void PlayerHealth::Die() {
  // Triggers no longer block, so the hero drops through the level.
  for (engine::Collider2D* c : object().getComponents<engine::Collider2D>()) c->setTrigger(true);
  // The falling hero draws in front of the level.
  std::vector<engine::SceneObject*> todo{&object()};
  // Walks the hierarchy with an explicit stack. An inactive child is skipped with everything below
  // it and keeps its sorting layer.
  while (!todo.empty()) {
    engine::SceneObject* o = todo.back();
    todo.pop_back();
    for (engine::SpriteRenderer* r : o->getComponents<engine::SpriteRenderer>()) r->sortingLayer = "UI";
    for (const auto& ch : o->children())
      if (ch->activeInHierarchy()) todo.push_back(ch.get());
  }
  playerControl->setEnabled(false);
  if (Gun* gun = object().getComponentInChildren<Gun>()) gun->setEnabled(false);
  anim->setTrigger("Die");
}

void PlayerHealth::TakeDamage(engine::SceneObject& enemy) {
  // Drops a jump still waiting for the physics step, so that its force does not add to the
  // knockback.
  playerControl->JumpBool = false;
  PartyEffect();
  // Points from the enemy to the hero, with 5 added for lift: a hero one unit to the right at
  // equal height gets (1, 5), scaled by hurtForce.
  glm::vec3 v = object().position() - enemy.position() + glm::vec3(0.f, 5.f, 0.f);
  object().requireComponent<engine::Rigidbody2D>().addForce({v.x * hurtForce, v.y * hurtForce});
  health -= damageAmount;
  UpdateHealthBar();
  if (const engine::AudioClip* clip = random().pick(ouchClips))
    engine::AudioSource::playClipAtPoint(world(), *clip, object().position());
  auto& shake = world().requireByName("CameraMain").requireComponent<CameraShake>();
  // Time adds up over successive hits, while the strength is replaced by the latest value.
  shake.shakeDuration += SetShakeDuration;
  shake.shakeAmount = SetShakeForce;
}

void PlayerHealth::PartyEffect() {
  const engine::TemplateRef* effect = random().pick(PartyStuff);
  // An empty list gives no pick and a list entry may itself be empty; both simply show no effect.
  if (!effect || effect->empty()) return;
  world().spawn(*effect, object().position(), object().rotation());
}

void PlayerHealth::UpdateHealthBar() {
  // Fades from green to red as health falls: 75 gives t = 0.25, so the colour is (0.25, 0.75, 0)
  // and the bar is three quarters of its full width. The clamp keeps the colour in range when
  // health is above 100 or below 0.
  float t = std::clamp(1.f - 0.01f * health, 0.f, 1.f);
  healthBar->color = engine::Color{t, 1.f - t, 0.f, 1.f};
  healthBar->object().setLocalScale({healthScale.x * health * 0.01f, 1.f, 1.f});
}

void PlayerHealth::describe(engine::TypeInfo<PlayerHealth>& t) {
  t.name("PlayerHealth")
      .field("health", &PlayerHealth::health)
      .field("repeatDamagePeriod", &PlayerHealth::repeatDamagePeriod)
      .field("ouchClips", &PlayerHealth::ouchClips)
      .field("hurtForce", &PlayerHealth::hurtForce)
      .field("damageAmount", &PlayerHealth::damageAmount)
      .field("PartyStuff", &PlayerHealth::PartyStuff)
      .field("SetShakeDuration", &PlayerHealth::SetShakeDuration)
      .field("SetShakeForce", &PlayerHealth::SetShakeForce)
      .state("lastHitTime", &PlayerHealth::lastHitTime)
      .state("healthScale", &PlayerHealth::healthScale)
      .op("UpdateHealthBar", &PlayerHealth::UpdateHealthBar)
      .op("PartyEffect", &PlayerHealth::PartyEffect);
}

/*
 * Runs a walking enemy from the physics step, which probes ahead, sets the velocity, picks the
 * damaged sprite and checks for death. The facing is the sign of the horizontal scale: Flip
 * changes it and the walk reads it. Hurt only lowers HP; the next physics step turns 0 or less
 * into Death, and dead keeps that to one time.
 */
#include "game/enemies/Enemy.h"

#include "engine/core/World.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/enemies/EnemyParts.h"

Enemy::Enemy() {
  Weaponz.setLabel("Weaponz");
  ren.setLabel("ren");
  frontCheck.setLabel("frontCheck");
  score.setLabel("score");
}

void Enemy::onCreate() {
  if (engine::SceneObject* body = object().find("body")) ren.reset(body->getComponent<engine::SpriteRenderer>());
  frontCheck.reset(object().find("frontCheck"));
  score.reset(EnemyParts::findScore(world()));
  // Without a stored level this counts as level 0. The higher threshold is tested first: level 20
  // turns 2 HP into 4, level 15 into 3.
  int level = world().require<engine::PreferenceStore>().getInt("currentLevel", 0);
  if (level >= 18)
    HP += 2;
  else if (level >= 14)
    HP += 1;
}

void Enemy::onPhysicsStep() {
  auto& physics = world().require<engine::PhysicsWorld2D>();
  // Obstacles stand on the default layer; one turn per step at most.
  physics.overlapPointAll(glm::vec2(frontCheck->position()), 1u, probe_);
  for (engine::Collider2D* c : probe_)
    if (c->object().tag == "Obstacle") {
      Flip();
      // A second obstacle at the same point would turn the enemy straight back.
      break;
    }
  auto& rb = object().requireComponent<engine::Rigidbody2D>();
  // The scale is read after a possible Flip, so a turn takes effect in this same step. Its size
  // also sets the pace: -1.5 with a moveSpeed of 2 gives -3. The vertical speed is passed through,
  // so a fall goes on.
  rb.setVelocity({object().localScale().x * moveSpeed, rb.getVelocity().y});
  if (HP == 1 && !damagedEnemy.empty()) ren->sprite = damagedEnemy;
  if (HP <= 0 && !dead) Death();
}

void Enemy::onCollisionEnter(const engine::Contact2D& contact) {
  if (FlipAlways && contact.otherTag == "Obstacle") Flip();
}

void Enemy::Hurt() { HP--; }

void Enemy::Flip() {
  glm::vec3 s = object().localScale();
  s.x = -s.x;
  object().setLocalScale(s);
}

void Enemy::Death() {
  EnemyParts::showDeath(*this, Weaponz, ren, deadEnemy, score);
  dead = true;
  if (auto* rb = object().getComponent<engine::Rigidbody2D>()) {
    // Upright while alive (a template keeps rotation fixed); the corpse spins.
    rb->setFixedRotation(false);
    // Needs the rotation freed first: a body with fixed rotation does not turn under torque.
    rb->addTorque(random().range(deathSpinMin, deathSpinMax));
  }
  EnemyParts::makeCorpse(object());
  EnemyParts::dropGem(*this, GemSpawn);
}

void Enemy::describe(engine::TypeInfo<Enemy>& t) {
  t.name("Enemy")
      .field("moveSpeed", &Enemy::moveSpeed, -engine::Rigidbody2D::kMaxContentSpeed,
             engine::Rigidbody2D::kMaxContentSpeed)
      .field("HP", &Enemy::HP)
      .field("deadEnemy", &Enemy::deadEnemy)
      .field("damagedEnemy", &Enemy::damagedEnemy)
      .field("deathSpinMin", &Enemy::deathSpinMin)
      .field("deathSpinMax", &Enemy::deathSpinMax)
      .field("GemSpawn", &Enemy::GemSpawn)
      .field("Weaponz", &Enemy::Weaponz)
      .field("FlipAlways", &Enemy::FlipAlways)
      .state("dead", &Enemy::dead)
      .op("Hurt", &Enemy::Hurt)
      .op("Flip", &Enemy::Flip);
}

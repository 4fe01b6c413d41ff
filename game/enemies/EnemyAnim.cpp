/*
 * Gives an enemy hit points and a death, but sets no motion of its own. Hurt lowers HP, and the
 * physics step calls Death once HP is 0 or less. Death goes through the EnemyParts steps that
 * Enemy uses too, and adds a sound and a points marker.
 */
#include "game/enemies/EnemyAnim.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParts.h"

EnemyAnim::EnemyAnim() {
  Weaponz.setLabel("Weaponz");
  ren.setLabel("ren");
  score.setLabel("score");
}

void EnemyAnim::onCreate() {
  if (engine::SceneObject* body = object().find("body")) ren.reset(body->getComponent<engine::SpriteRenderer>());
  score.reset(EnemyParts::findScore(world()));
}

void EnemyAnim::onPhysicsStep() {
  // Several hits between two steps still give one death and one skull, as dead is set in Death.
  if (HP <= 0 && !dead) Death();
}

void EnemyAnim::onCheck(engine::ContentCheck& check) const {
  // Bomb blasts take the `Enemy` of every body tagged "Enemy" on that layer.
  if (object().tag == "Enemy" && object().layer == world().project.layerIndex("Enemies") &&
      !object().getComponent<Enemy>())
    check.error(*this, "HP", "object tagged \"Enemy\" on the layer \"Enemies\" without Enemy: put it on another layer");
}

void EnemyAnim::Hurt() { HP--; }

void EnemyAnim::Death() {
  EnemyParts::showDeath(*this, Weaponz, ren, deadEnemy, score);
  dead = true;
  EnemyParts::makeCorpse(object());
  glm::vec3 at = object().position();
  // Played at a point in the world rather than by the enemy itself; a null pick plays nothing.
  if (const engine::AudioClip* clip = random().pick(deathClips))
    engine::AudioSource::playClipAtPoint(world(), *clip, at);
  // An empty template means no marker; a body at height 2 gets it at 3.5.
  if (!hundredPointsUI.empty())
    world().spawn(hundredPointsUI, at + glm::vec3(0.f, 1.5f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  EnemyParts::dropGem(*this, GemSpawn);
}

void EnemyAnim::describe(engine::TypeInfo<EnemyAnim>& t) {
  t.name("EnemyAnim")
      .field("HP", &EnemyAnim::HP)
      .field("deadEnemy", &EnemyAnim::deadEnemy)
      .field("deathClips", &EnemyAnim::deathClips)
      .field("hundredPointsUI", &EnemyAnim::hundredPointsUI)
      .field("GemSpawn", &EnemyAnim::GemSpawn)
      .field("Weaponz", &EnemyAnim::Weaponz)
      .state("dead", &EnemyAnim::dead)
      .op("Hurt", &EnemyAnim::Hurt);
}

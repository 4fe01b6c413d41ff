/*
 * Holds the death steps that Enemy and EnemyAnim share: finding the score, changing the look,
 * turning the body into a falling corpse and spawning a drop. It keeps no state, so counting a
 * death once is up to the callers' dead flags.
 */
#include "game/enemies/EnemyParts.h"

#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/Score.h"

Score* EnemyParts::findScore(const engine::World& world) {
  engine::SceneObject* o = world.findByName("Score");
  return o ? o->getComponent<Score>() : nullptr;
}

void EnemyParts::showDeath(engine::Component& owner, const engine::Ref<engine::SceneObject>& weapon,
                           const engine::Ref<engine::SpriteRenderer>& renderer, const engine::SpriteRef& deadSprite,
                           const engine::Ref<Score>& score) {
  if (engine::SceneObject* carried = weapon.get()) owner.world().destroy(carried);
  hideSprites(owner.object());
  // Has to follow hideSprites, which would otherwise switch the body's renderer off again.
  renderer->setEnabled(true);
  renderer->sprite = deadSprite;
  score->addSkulls(1);
}

void EnemyParts::hideSprites(engine::SceneObject& object) {
  for (engine::SpriteRenderer* r : object.getComponents<engine::SpriteRenderer>()) r->setEnabled(false);
  // An inactive child is skipped with its whole subtree, so the renderers there keep their state.
  for (const auto& child : object.children())
    if (child->activeInHierarchy()) hideSprites(*child);
}

void EnemyParts::makeCorpse(engine::SceneObject& object) {
  // Triggers report contact but do not block, so the corpse falls through the ground.
  for (engine::Collider2D* c : object.getComponents<engine::Collider2D>()) c->setTrigger(true);
  // A flying enemy has no gravity of its own; its corpse falls like any other.
  if (auto* rb = object.getComponent<engine::Rigidbody2D>(); rb && rb->gravityScale < 1.f) rb->setGravityScale(1.f);
}

void EnemyParts::dropGem(engine::Component& owner, const std::vector<engine::TemplateRef>& drops) {
  const engine::TemplateRef* drop = owner.random().pick(drops);
  // An empty entry in the list can be picked and then means no drop.
  if (!drop || drop->empty()) return;
  owner.world().spawn(*drop, owner.object().position(), owner.object().rotation());
}

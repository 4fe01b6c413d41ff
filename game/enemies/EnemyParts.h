#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/render/SpriteRef.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class World;
}  // namespace engine
class Score;

// The death steps both kinds of enemy share.
class EnemyParts {
 public:
  // The Score component of the object named "Score", or nullptr.
  static Score* findScore(const engine::World& world);
  // The first death steps: the carried weapon removed, every sprite of the owner's object hidden
  // but `renderer`, which shows `deadSprite`, and one skull counted.
  static void showDeath(engine::Component& owner, const engine::Ref<engine::SceneObject>& weapon,
                        const engine::Ref<engine::SpriteRenderer>& renderer, const engine::SpriteRef& deadSprite,
                        const engine::Ref<Score>& score);
  // Hides every sprite renderer of the object and its active children.
  static void hideSprites(engine::SceneObject& object);
  // Makes every collider of the object itself a trigger: the body falls through floors (a
  // weightless one gets gravity).
  static void makeCorpse(engine::SceneObject& object);
  // Spawns one template picked from `drops` at the owner's position and rotation; an empty list
  // or an empty slot drops nothing.
  static void dropGem(engine::Component& owner, const std::vector<engine::TemplateRef>& drops);
};

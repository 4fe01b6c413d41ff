#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/Score.h"

// An enemy moved by its animation: counts hit points and dies into a falling corpse, with a
// death sound, a points marker above the body and a drop.
class EnemyAnim : public engine::Component {
 public:
  int HP = 2;
  // Body sprite after death.
  engine::SpriteRef deadEnemy;
  // Death sounds; one is played.
  std::vector<engine::AudioClip> deathClips;
  // Points marker spawned 1.5 units above the body at death.
  engine::TemplateRef hundredPointsUI;
  std::vector<engine::TemplateRef> GemSpawn;
  engine::Ref<engine::SceneObject> Weaponz;

  EnemyAnim();
  void onCreate() override;
  void onPhysicsStep() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Takes one hit point (bound in the scenes).
  void Hurt();
  bool isDead() const { return dead; }

  static void describe(engine::TypeInfo<EnemyAnim>& t);

 private:
  void Death();

  engine::Ref<engine::SpriteRenderer> ren;
  bool dead = false;
  engine::Ref<Score> score;
};

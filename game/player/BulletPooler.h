#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/player/ProjectileMover.h"

// A fixed pool of bullets: built when the component is switched on, torn down when it is
// switched off. A bullet in the pool is an inactive object; one in flight is active.
class BulletPooler : public engine::Component {
 public:
  // Pools never hold more than this many bullets, whatever PoolSize says.
  static constexpr int kLargestPool = 4096;

  // The pooled bullets, in creation order (made anew at every build).
  std::vector<engine::Ref<engine::SceneObject>> BulletsPool;
  // The template copied into the pool.
  engine::TemplateRef BulletInUse;
  int PoolSize = 0;
  std::string BulletsName;
  // World Euler angles (degrees) given to each bullet's first child.
  glm::vec3 BulletsRotFix{0.f};

  // The mover settings every bullet gets (a ProjectileMover is added where the template has
  // none); null keeps the template's own mover. Set by BulletsPoolerManager.
  const ProjectileSettings* moverSettings = nullptr;

  void onActivate() override;
  void onDeactivate() override;

  // A bullet that is not flying, or nullptr when all fly: entries that are gone are skipped.
  engine::SceneObject* GetPooledObject();

  static void describe(engine::TypeInfo<BulletPooler>& t);
};

#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// What BulletsPoolerManager gives every bullet of its pool (the settings copy of the mover).
struct ProjectileSettings {
  float speed = 0.f;
  float accuracy = 0.f;
  float BulletLife = 0.f;
  engine::TemplateRef hitEffectTemplate;
  std::string HitEffectsName;
  engine::AudioClip hitSFX;
  int HitEffectsPoolSize = 0;
};

// A pooled bullet: flies along its heading (plus a fixed aiming error) for BulletLife seconds,
// then switches itself off, back into its pool. On a 3D contact it plays its hit sound, switches
// itself off and places one of its own pooled hit effects where it hit.
class ProjectileMover : public engine::Component {
 public:
  // Speed along the heading, world units per second; 0 does not move.
  float speed = 0.f;
  // Accuracy in percent (100 flies straight); on the first frame it becomes the spread.
  float accuracy = 0.f;
  // Seconds of flight before returning to the pool.
  float BulletLife = 0.f;
  engine::TemplateRef hitEffectTemplate;
  std::string HitEffectsName;
  engine::AudioClip hitSFX;
  // Destroy the bullet at the end of its current flight (or at its next hit) instead of returning it.
  bool MarkForDistroy = false;
  int HitEffectsPoolSize = 0;

  ProjectileMover();
  // Takes over the settings the manager hands its pool.
  void apply(const ProjectileSettings& settings);

  void onFirstFrame() override;
  void onFrame() override;
  void onContact3D(const engine::Contact3D& contact) override;
  void onDestroy() override;

  // A free hit effect of this bullet, or nullptr: entries that are gone are skipped.
  engine::SceneObject* GetPooledObject();
  const std::vector<engine::Ref<engine::SceneObject>>& hitEffects() const { return _hitVFX; }
  const glm::vec3& aimingError() const { return offset; }

  static void describe(engine::TypeInfo<ProjectileMover>& t);

 private:
  // Back into the pool: the trail cleared, the flight timer at 0.
  void returnToPool();

  glm::vec3 offset{0.f};
  float t = 0.f;
  glm::quat rot{1.f, 0.f, 0.f, 0.f};
  glm::vec3 pos{0.f};
  glm::vec3 contactNormal{0.f};
  std::vector<engine::Ref<engine::SceneObject>> _hitVFX;
  engine::Ref<engine::AudioSource> AS;
  bool reportedNoSource_ = false;
};

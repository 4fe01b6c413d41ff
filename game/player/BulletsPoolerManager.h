#pragma once
#include <array>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/player/BulletPooler.h"
#include "game/player/ProjectileMover.h"
#include "game/player/WeapnMan.h"

// The one place a turret weapon is configured: copies its settings into the bullet pool, the
// bullets' mover settings and the weapon manager on the same object, and rebuilds the pool on
// its first frame and whenever something switched the pool off.
class BulletsPoolerManager : public engine::Component {
 public:
  // Aiming modes; the weapon manager gets the member's name.
  enum class Tp { Static = 0, MouseAim = 1, JoystickAim = 2 };

  engine::TemplateRef Bullet;
  engine::TemplateRef Muzzle;
  engine::TemplateRef HitEffect;
  int BulletsPoolSize = 5;
  int HitEffectsPoolSize = 8;
  std::string BulletsName = "Bullet";
  std::string HitEffectsName = "HE";
  // Euler angles (degrees) given to the first child (the visual) of every pooled bullet.
  glm::vec3 BulletsRotFix{0.f};
  // Bullet speed, world units per second.
  float Speed = 20.f;
  // Aim accuracy in percent; 100 is perfectly straight.
  float accuracy = 100.f;
  // Seconds a bullet flies before it returns to the pool.
  float BulletLife = 3.f;
  engine::Ref<engine::SceneObject> GunTip;
  Tp TurretControlType = Tp::Static;
  // Minimum seconds between shots.
  float FireRate = 0.4f;
  // Degrees added to each bullet's heading.
  float TrajectoryFix = 0.f;
  engine::AudioClip Shoot;
  engine::AudioClip Hit;

  BulletsPoolerManager();
  void onCreate() override;
  void onActivate() override;
  void onFrame() override;
  // The pool and the weapon manager on the same object, a bullet template and a gun tip.
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<BulletsPoolerManager>& t);

 private:
  void copySettings();

  engine::Ref<BulletPooler> MB;
  engine::Ref<WeapnMan> WM;
  // The mover settings of the bullet template: every pooled bullet gets them.
  ProjectileSettings PM;
  bool Refresh = false;
};

template <>
struct engine::EnumNames<BulletsPoolerManager::Tp> {
  static constexpr std::array<std::pair<BulletsPoolerManager::Tp, const char*>, 3> members{
      {{BulletsPoolerManager::Tp::Static, "Static"},
       {BulletsPoolerManager::Tp::MouseAim, "MouseAim"},
       {BulletsPoolerManager::Tp::JoystickAim, "JoystickAim"}}};
};

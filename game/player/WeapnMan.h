#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

class BulletPooler;

// A turret weapon: while "Fire1" is held it fires pooled bullets from its gun tip at most every
// FireRate seconds, shows a muzzle flash for one interval after each shot and turns the turret
// about the world's vertical axis to the aim of a joystick or the pointer. BulletsPoolerManager
// on the same object fills in every setting but the aim.
class WeapnMan : public engine::Component {
 public:
  // Minimum seconds between shots; also how long the flash stays.
  float FireRate = 0.f;
  // Where bullets and the flash appear; its yaw is the bullets' heading.
  engine::Ref<engine::SceneObject> GunTip;
  engine::TemplateRef Muzzle;
  // "JoystickAim", "MouseAim", or anything else for no turning.
  std::string TurretControlType;
  engine::AudioClip shotSFX;
  // Degrees added to each bullet's heading.
  float TrajectoryFix = 0.f;
  // Bullets fired from this weapon that are still flying.
  std::vector<engine::Ref<engine::SceneObject>> ActiveBulletsCounter;

  WeapnMan();
  void onFirstFrame() override;
  void onFrame() override;
  // The flash is an object of its own: it goes off with the weapon and goes with it.
  void onDeactivate() override;
  void onDestroy() override;

  static void describe(engine::TypeInfo<WeapnMan>& t);

 private:
  void makeFlash();
  void fire();
  void aim();

  double t = 0.0;
  engine::Ref<BulletPooler> mp;
  engine::Ref<engine::SceneObject> Muzz;
  float MuzT = 0.f;
  float Angle = 0.f;
  engine::Ref<engine::AudioSource> AS;
};

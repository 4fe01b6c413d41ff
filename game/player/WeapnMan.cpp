/*
 * Drives the turret from onFrame: fire, time the flash, aim, keep the flash object in step with
 * the pooler, then drop finished bullets from ActiveBulletsCounter. Bullets are borrowed from the
 * BulletPooler on the same object and positioned before being switched on, while the single flash
 * object is spawned once and toggled. GunTip has to be set, since shots, flash and pointer aim all
 * start from it.
 */
#include "game/player/WeapnMan.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "game/player/BulletPooler.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

WeapnMan::WeapnMan() {
  GunTip.setLabel("GunTip");
  mp.setLabel("mp");
  Muzz.setLabel("Muzz");
  AS.setLabel("AS");
}

void WeapnMan::makeFlash() {
  Muzz.reset(world().spawn(Muzzle));
  if (!Muzz) return;
  Muzz->setActive(false);
  Muzz->name = "_Muz";
  Muzz->setPosition(GunTip->position());
}

void WeapnMan::onFirstFrame() {
  AS.reset(object().getComponent<engine::AudioSource>());
  mp.reset(object().getComponent<BulletPooler>());
  if (!Muzzle.empty()) makeFlash();
}

void WeapnMan::onDeactivate() {
  if (engine::SceneObject* flash = Muzz.get()) flash->setActive(false);
  // Cleared so that the first flash after reactivation gets its full interval.
  MuzT = 0.f;
}

void WeapnMan::onDestroy() {
  if (engine::SceneObject* flash = Muzz.get()) world().destroy(flash);
}

void WeapnMan::fire() {
  bool fired = false;
  engine::SceneObject* bullet = mp->GetPooledObject();
  // With no free bullet nothing happens and t keeps its old value, so the next frame with the
  // button held tries again at once.
  if (bullet && !bullet->activeInHierarchy()) {
    ActiveBulletsCounter.emplace_back(bullet);
    bullet->setPosition(GunTip->position());
    const glm::vec3 own = bullet->eulerAngles();
    // Only the yaw comes from the gun tip; the bullet keeps its own x and z angles.
    bullet->setEulerAngles({own.x, GunTip->eulerAngles().y + TrajectoryFix, own.z});
    bullet->setActive(true);
    if (engine::SceneObject* flash = Muzz.get()) {
      flash->setPosition(GunTip->position());
      flash->setActive(true);
    }
    t = time().time;
    fired = true;
  }
  // Only a shot sounds: an empty pool would otherwise repeat the sound every frame.
  if (fired && !shotSFX.empty()) AS->playOneShot(shotSFX);
}

void WeapnMan::aim() {
  auto& input = world().require<engine::InputState>();
  if (TurretControlType == "JoystickAim") {
    const float v = input.getAxis("V"), h = input.getAxis("H");
    // A centred stick keeps the last Angle, so the turret does not swing back when the stick is
    // released.
    if (v != 0.f || h != 0.f) {
      engine::Camera* camera = engine::Camera::main(world());
      if (!camera) throw engine::MissingContent("no main camera to aim by");
      // The stick angle is relative to the camera's yaw: h = 1, v = 0 adds 0 degrees, and h = 0, v
      // = 1 adds 90.
      Angle = camera->object().eulerAngles().y + std::atan2(v, h) * kDegreesPerRadian;
    }
    object().setEulerAngles({0.f, Angle, 0.f});
  } else if (TurretControlType == "MouseAim") {
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera) throw engine::MissingContent("no main camera to aim by");
    // Pointer positions are reference pixels (720 high), the camera's screen points window
    // pixels: both y down, so the screen's upward direction is -y here.
    const glm::vec3 tip = camera->worldToScreenPoint(GunTip->position());
    // In a viewport 1440 pixels high the scale is 2, so a tip at pixel 800 becomes 400 and can be
    // compared with the pointer. A viewport without height falls back to 1 to avoid dividing by
    // zero.
    const float scale = camera->viewport.h > 0 ? float(camera->viewport.h) / 720.f : 1.f;
    const glm::vec2 d = input.pointerPosition - glm::vec2(tip.x, tip.y) / scale;
    // With y pointing down, a pointer straight above the tip, such as d = (0, -100), gives -90
    // degrees.
    Angle = std::atan2(d.y, d.x) * kDegreesPerRadian;
    object().setEulerAngles({0.f, Angle, 0.f});
  }
}

void WeapnMan::onFrame() {
  // Firing comes before aim(), so a shot uses the gun tip's yaw as it was before this frame's
  // turn.
  if (world().require<engine::InputState>().getButton("Fire1") && time().time > t + FireRate) fire();

  if (engine::SceneObject* flash = Muzz.get(); flash && flash->activeSelf()) {
    MuzT += time().deltaTime;
    if (MuzT > FireRate) {
      flash->setActive(false);
      MuzT = 0.f;
    }
  }

  aim();

  // A disabled pooler takes the flash with it; once it is enabled again, the branch below spawns a
  // new one.
  if (!mp->enabled()) {
    if (engine::SceneObject* flash = Muzz.get()) world().destroy(flash);
    Muzz.reset();
  } else if (!Muzzle.empty() && !Muzz.get()) {
    makeFlash();
  }

  // A removal moves the later entries down; the walk goes on with the next index.
  for (std::size_t i = 0; i < ActiveBulletsCounter.size(); ++i) {
    engine::SceneObject* b = ActiveBulletsCounter[i].get();
    if (!b || !b->activeInHierarchy()) ActiveBulletsCounter.erase(ActiveBulletsCounter.begin() + long(i));
  }
}

void WeapnMan::describe(engine::TypeInfo<WeapnMan>& t) {
  t.name("WeapnMan")
      .field("FireRate", &WeapnMan::FireRate, 0.f, 1e6f)
      .field("GunTip", &WeapnMan::GunTip)
      .field("Muzzle", &WeapnMan::Muzzle)
      .field("TurretControlType", &WeapnMan::TurretControlType)
      .field("shotSFX", &WeapnMan::shotSFX)
      .field("TrajectoryFix", &WeapnMan::TrajectoryFix, -1e6f, 1e6f)
      .field("ActiveBulletsCounter", &WeapnMan::ActiveBulletsCounter)
      .state("t", &WeapnMan::t)
      .state("mp", &WeapnMan::mp)
      .state("Muzz", &WeapnMan::Muzz)
      .state("MuzT", &WeapnMan::MuzT)
      .state("Angle", &WeapnMan::Angle);
}

#include <cmath>

#include "../GameFixture.h"

#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/render/Camera.h"
#include "game/camera_fx/ParticleTimedDisabler.h"
#include "game/player/BulletPooler.h"
#include "game/player/BulletsPoolerManager.h"
#include "game/player/ProjectileMover.h"
#include "game/player/RotateControl.h"
#include "game/player/WeapnMan.h"

// A turret at the origin with its gun tip 1 ahead (heading +x: a yaw of 90), the bullet, flash
// and hit-effect templates, 3D physics and a main camera.
class Turret : public GameFixture {
 protected:
  Turret() {
    physics3d = std::make_unique<engine::PhysicsWorld3D>(world);
    library.addTemplateText("TBullet", R"J({"name": "TBullet", "layer": "Projectiles", "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false}},
      {"type": "KinematicBody3D"}, {"type": "SphereCollider3D", "fields": {"radius": 0.1}}],
      "children": [{"name": "Visual"}]})J");
    library.addTemplateText("TFlash", R"J({"name": "TFlash"})J");
    library.addTemplateText("THit", R"J({"name": "THit", "components": [
      {"type": "ParticleSystem", "fields": {"duration": 0.3}}]})J");
    engine::SceneObject* cam = make("Camera", 0.f, 0.f);
    cam->tag = "MainCamera";
    cam->addComponent<engine::Camera>();
    on(cam);
  }

  // Builds the turret switched off; `setUp` may change the manager before it is switched on.
  void build(const std::function<void(BulletsPoolerManager&)>& setUp = {}) {
    turret = make("Turret", 0.f, 0.f);
    tip = world.createObject("GunTip", turret);
    tip->setLocalPosition({1.f, 0.f, 0.f});
    tip->setLocalEulerAngles({0.f, 90.f, 0.f});
    turret->addComponent<engine::AudioSource>()->playOnAwake = false;
    weapon = turret->addComponent<WeapnMan>();
    pool = turret->addComponent<BulletPooler>();
    manager = turret->addComponent<BulletsPoolerManager>();
    manager->Bullet.name = "TBullet";
    manager->Muzzle.name = "TFlash";
    manager->HitEffect.name = "THit";
    manager->GunTip.reset(tip);
    manager->Shoot.name = "shot";
    manager->Hit.name = "enemy_hit";
    manager->BulletsRotFix = {0.f, 0.f, 45.f};
    if (setUp) setUp(*manager);
    on(turret);
  }
  // Past the first fire interval of the scene (game time 0.4): the weapon may fire.
  void ready() { frames(21); }

  std::vector<engine::SceneObject*> named(const std::string& prefix, bool activeOnly = false) {
    std::vector<engine::SceneObject*> out;
    world.forEachObject([&](engine::SceneObject& o) {
      if (o.name.rfind(prefix, 0) == 0 && !o.isDestroyPending() && (!activeOnly || o.activeInHierarchy()))
        out.push_back(&o);
    });
    return out;
  }
  int flying() { return static_cast<int>(named("Bullet", true).size()); }
  int shotSounds() { return turret->getComponent<engine::AudioSource>()->playCount(); }
  // One shot: the button held for one frame.
  void tap() {
    input.setButton("Fire1", true);
    frame();
    input.setButton("Fire1", false);
  }
  // Waits out the fire interval without firing.
  void rest(int n = 20) { frames(n); }
  std::vector<std::string> names(const std::vector<engine::SceneObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o->name);
    return out;
  }

  std::unique_ptr<engine::PhysicsWorld3D> physics3d;
  engine::SceneObject* turret = nullptr;
  engine::SceneObject* tip = nullptr;
  WeapnMan* weapon = nullptr;
  BulletPooler* pool = nullptr;
  BulletsPoolerManager* manager = nullptr;
};

TEST_F(Turret, ThePoolIsBuiltOnTheFirstFrameWithNamedBulletsAndEachFirstFlightMakesItsHitEffects) {
  build();
  ready();
  std::vector<engine::SceneObject*> bullets = named("Bullet");
  EXPECT_EQ(names(bullets), (std::vector<std::string>{"Bullet0", "Bullet1", "Bullet2", "Bullet3", "Bullet4"}));
  for (engine::SceneObject* b : bullets) {
    EXPECT_FALSE(b->activeSelf());
    EXPECT_NEAR(b->child(0)->eulerAngles().z, 45.f, 1e-3f);  // BulletsRotFix on the visual
    // The manager's settings reached every copy's mover.
    auto* mover = b->getComponent<ProjectileMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 20.f);
    EXPECT_FLOAT_EQ(mover->BulletLife, 3.f);
    EXPECT_EQ(mover->hitEffectTemplate.name, "THit");
  }
  EXPECT_EQ(weapon->TurretControlType, "Static");
  EXPECT_TRUE(named("HE").empty());
  tap();
  frame();
  EXPECT_EQ(names(named("HE")),
            (std::vector<std::string>{"HE_0", "HE_1", "HE_2", "HE_3", "HE_4", "HE_5", "HE_6", "HE_7"}));
  for (engine::SceneObject* e : named("HE")) {
    EXPECT_FALSE(e->activeSelf());
    EXPECT_NE(e->getComponent<ParticleTimedDisabler>(), nullptr);
  }
  // The flash: one copy named "_Muz", on for one fire interval after the shot.
  ASSERT_EQ(named("_Muz", true).size(), 1u);
  frames(20);
  EXPECT_TRUE(named("_Muz", true).empty());
  EXPECT_EQ(named("_Muz").size(), 1u);
}

TEST_F(Turret, AHeldButtonFiresJustAfter0_0_4And0_8SecondsIntoTheHold) {
  build();
  frames(100);  // long after the scene began
  const double start = world.time.time;
  std::vector<double> shots;
  input.setButton("Fire1", true);
  int before = 0;
  for (int i = 0; i < 50; ++i) {  // one second
    frame();
    const int now = static_cast<int>(weapon->ActiveBulletsCounter.size());
    if (now > before) shots.push_back(world.time.time - start);
    before = now;
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NEAR(shots[0], 0.02, 1e-6);
  EXPECT_GT(shots[1], 0.4);
  EXPECT_LE(shots[1], 0.44 + 1e-6);
  EXPECT_GT(shots[2], 0.8);
  EXPECT_LE(shots[2], 0.86 + 1e-6);
  EXPECT_EQ(shotSounds(), 3);
}

TEST_F(Turret, AnExhaustedPoolFiresNothingAndStaysSilent) {
  build();
  ready();
  for (int i = 0; i < 6; ++i) {  // six shots within one bullet life
    tap();
    rest();
  }
  EXPECT_EQ(flying(), 5);
  EXPECT_EQ(weapon->ActiveBulletsCounter.size(), 5u);
  EXPECT_EQ(shotSounds(), 5);
  input.setButton("Fire1", true);
  frames(10);
  EXPECT_EQ(shotSounds(), 5);
}

TEST_F(Turret, BulletsFlyAlongTheGunTipsHeadingAndComeBackWhenTheirLifeRunsOut) {
  build([](BulletsPoolerManager& m) { m.TrajectoryFix = 0.f; });
  ready();
  tap();
  engine::SceneObject* bullet = named("Bullet", true).at(0);
  EXPECT_EQ(bullet->name, "Bullet0");
  const glm::vec3 from = bullet->position();
  EXPECT_NEAR(from.x, 1.f, 1e-4f);
  frames(50);  // 1 s at 20 per second along +x
  EXPECT_NEAR(bullet->position().x - from.x, 20.f, 0.5f);
  EXPECT_NEAR(bullet->position().z, 0.f, 1e-3f);
  frames(102);  // past the 3 s life
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_TRUE(weapon->ActiveBulletsCounter.empty());
  // The same bullet is the next one fired, from the gun tip again.
  rest();
  tap();
  EXPECT_TRUE(bullet->activeSelf());
  EXPECT_NEAR(bullet->position().x, 1.f, 1e-4f);
  frame();  // it moves from its next frame on
  EXPECT_NEAR(bullet->position().x, 1.f + 20.f * 0.02f, 1e-3f);
}

TEST_F(Turret, AHitReturnsTheBulletAtOncePlacesAHitEffectAndTheNextFlightIsWhole) {
  build();
  engine::SceneObject* target = make("Target", 21.5f, 0.f);
  target->tag = "Enemy";
  target->layer = layer("Enemies");
  target->addComponent<engine::BoxCollider3D>()->size = {1.f, 1.f, 1.f};
  on(target);
  ready();
  tap();
  engine::SceneObject* bullet = named("Bullet", true).at(0);
  auto* mover = bullet->getComponent<ProjectileMover>();
  int frameOfHit = 0;
  for (int i = 1; i <= 100 && bullet->activeSelf(); ++i) {
    frame();
    frameOfHit = i;
  }
  EXPECT_NEAR(frameOfHit, 50, 2);  // 20 units away at 20 per second
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(bullet->getComponent<engine::AudioSource>()->playCount(), 1);
  std::vector<engine::SceneObject*> effects = named("HE", true);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR(effects[0]->position().x, 21.f, 0.05f);                         // on the target's near face
  EXPECT_NEAR((effects[0]->rotation() * glm::vec3(0, 1, 0)).x, -1.f, 1e-3f);  // up turned onto the normal
  frames(20);                                                                 // the effect's particles last 0.3 s
  EXPECT_TRUE(named("HE", true).empty());
  // Fired again, it flies a full life (the target moved away).
  target->setPosition({0.f, 50.f, 0.f});
  rest();
  tap();
  ASSERT_TRUE(bullet->activeSelf());
  frames(148);
  EXPECT_TRUE(bullet->activeSelf());
  frames(4);
  EXPECT_FALSE(bullet->activeSelf());
  (void)mover;
}

TEST_F(Turret, AccuracyGivesEachBulletAFixedSidewaysAndForwardError) {
  for (float accuracy : {80.f, 100.f}) {
    SCOPED_TRACE(accuracy);
    build([&](BulletsPoolerManager& m) { m.accuracy = accuracy; });
    ready();
    tap();
    frame();  // the bullet's first frame turns accuracy into its error
    auto* mover = named("Bullet", true).at(0)->getComponent<ProjectileMover>();
    const glm::vec3 error = mover->aimingError();
    if (accuracy == 100.f) {
      EXPECT_EQ(error, glm::vec3(0.f));
    } else {
      EXPECT_LE(std::fabs(error.x), 0.2f + 1e-6f);
      EXPECT_LE(std::fabs(error.z), 0.2f + 1e-6f);
      EXPECT_NE(error, glm::vec3(0.f));
      EXPECT_FLOAT_EQ(mover->accuracy, 0.2f);
    }
    EXPECT_EQ(error.y, 0.f);
    // The next flight of the same bullet deviates the same way.
    mover->object().setActive(false);
    rest();
    tap();
    EXPECT_EQ(mover->aimingError(), error);
    world.destroy(turret);
    for (auto* b : named("Bullet")) world.destroy(b);
    frame();
  }
}

TEST_F(Turret, JoystickAndPointerAimTurnTheTurretAboutTheVerticalAxis) {
  struct Case {
    const char* what;
    float h, v;
    float angle;
  };
  const Case joystick[] = {{"along H only", 1.f, 0.f, 0.f}, {"along V only", 0.f, 1.f, 90.f}};
  build([](BulletsPoolerManager& m) { m.TurretControlType = BulletsPoolerManager::Tp::JoystickAim; });
  ready();
  EXPECT_EQ(weapon->TurretControlType, "JoystickAim");
  for (const Case& c : joystick) {
    SCOPED_TRACE(c.what);
    input.setAxis("H", c.h);
    input.setAxis("V", c.v);
    frame();
    EXPECT_NEAR(turret->eulerAngles().y, c.angle, 1e-3f);
  }
  // At rest it keeps the last angle.
  input.setAxis("H", 0.f);
  input.setAxis("V", 0.f);
  frames(3);
  EXPECT_NEAR(turret->eulerAngles().y, 90.f, 1e-3f);

  // The pointer straight above the gun tip on screen: -90.
  manager->TurretControlType = BulletsPoolerManager::Tp::MouseAim;
  manager->onActivate();
  turret->setEulerAngles({0.f, 0.f, 0.f});
  const glm::vec3 tipOnScreen = engine::Camera::main(world)->worldToScreenPoint(tip->position());
  input.pointerPosition = {tipOnScreen.x, tipOnScreen.y - 200.f};
  frame();
  EXPECT_NEAR(turret->eulerAngles().y, 270.f, 1e-2f);
}

TEST_F(Turret, AStaticTurretKeepsItsSceneRotation) {
  build();
  turret->setEulerAngles({0.f, 30.f, 0.f});
  input.setAxis("H", 1.f);
  input.pointerPosition = {0.f, 0.f};
  ready();
  tap();
  EXPECT_NEAR(turret->eulerAngles().y, 30.f, 1e-3f);
  // Bullets take the gun tip's yaw (30 + 90) plus TrajectoryFix.
  manager->TrajectoryFix = 10.f;
  rest();
  tap();
  std::vector<engine::SceneObject*> fired = named("Bullet", true);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_NEAR(fired[0]->eulerAngles().y, 120.f, 1e-2f);
  EXPECT_NEAR(fired[1]->eulerAngles().y, 130.f, 1e-2f);
}

TEST_F(Turret, TheFirstFrameRebuildFollowsTheManagerWhateverThePoolSaid) {
  // The pool switched on first builds from its own setting, then the manager's copy follows.
  build([this](BulletsPoolerManager& m) {
    m.BulletsPoolSize = 3;
    pool->PoolSize = 7;
  });
  frame();
  EXPECT_EQ(named("Bullet").size(), 3u);
  EXPECT_EQ(pool->BulletsPool.size(), 3u);
}

TEST_F(Turret, SwitchingThePoolOffDestroysIdleBulletsAtOnceAndFlyingOnesWhenTheirLivesEnd) {
  build();
  ready();
  tap();
  rest();
  tap();
  ASSERT_EQ(flying(), 2);
  std::vector<engine::SceneObject*> old = named("Bullet");
  // The pool shrinks under the flight: the tear-down still walks the whole old list.
  manager->BulletsPoolSize = 2;
  pool->PoolSize = 2;
  pool->setEnabled(false);
  EXPECT_EQ(named("Bullet").size(), 2u);  // the three idle ones are gone at once
  frame();                                // the manager builds a fresh pool
  EXPECT_TRUE(pool->enabled());
  EXPECT_EQ(named("Bullet").size(), 4u);
  frames(160);  // the two old flights end: destroyed, not returned
  std::vector<engine::SceneObject*> now = named("Bullet");
  EXPECT_EQ(names(now), (std::vector<std::string>{"Bullet0", "Bullet1"}));
  for (engine::SceneObject* b : now) EXPECT_EQ(std::count(old.begin(), old.end(), b), 0);
}

TEST_F(Turret, AGoneBulletIsSkippedAndAMarkedBulletThatHitsIsDestroyed) {
  build();
  ready();
  world.destroy(named("Bullet")[0]);
  frame();
  tap();
  ASSERT_EQ(flying(), 1);
  EXPECT_EQ(named("Bullet", true)[0]->name, "Bullet1");
  // A bullet of a torn-down pool that hits something is destroyed with its effects.
  engine::Ref<engine::SceneObject> bullet(named("Bullet", true)[0]);
  engine::SceneObject* wall = make("Wall", 0.f, 0.f);
  wall->addComponent<engine::BoxCollider3D>()->size = {1.f, 1.f, 1.f};
  pool->setEnabled(false);
  ASSERT_TRUE(bullet->getComponent<ProjectileMover>()->MarkForDistroy);
  wall->setPosition(bullet->position() + glm::vec3(0.5f, 0.f, 0.f));
  on(wall);
  frames(2);
  EXPECT_FALSE(bullet.get());  // the handle empties once the object is gone
}

TEST_F(Turret, TheFlashGoesWithThePoolAndComesBackWithIt) {
  build();
  ready();
  ASSERT_EQ(named("_Muz").size(), 1u);
  engine::Ref<engine::SceneObject> first(named("_Muz")[0]);
  pool->setEnabled(false);
  // The weapon runs before the manager this frame and sees the pool off.
  frame();
  EXPECT_TRUE(!first.get() || first->isDestroyPending());
  frame();
  ASSERT_EQ(named("_Muz").size(), 1u);
  EXPECT_FALSE(first.get());
}

TEST_F(Turret, ABulletBackInThePoolLeavesTheActiveListWithinAFrameOrTwo) {
  build();
  ready();
  tap();
  rest();
  tap();
  ASSERT_EQ(weapon->ActiveBulletsCounter.size(), 2u);
  for (auto* b : named("Bullet", true)) b->setActive(false);
  frames(2);
  EXPECT_TRUE(weapon->ActiveBulletsCounter.empty());
}

TEST_F(Turret, RotateControlSweepsAroundItsStartAngleOrSpins) {
  engine::SceneObject* o = make("Dish", 0.f, 0.f);
  auto* r = o->addComponent<RotateControl>();
  on(o);
  float highest = -1e9f, lowest = 1e9f;
  for (int i = 0; i < 150; ++i) {  // three seconds of sweeps
    frame();
    float z = o->eulerAngles().z;
    if (z > 180.f) z -= 360.f;
    highest = std::max(highest, z);
    lowest = std::min(lowest, z);
  }
  EXPECT_NEAR(highest, 9.f, 1.f);
  EXPECT_NEAR(lowest, -9.f, 1.f);
  r->isNormal = true;
  r->Speed = 1.f;
  o->setEulerAngles({0.f, 0.f, 0.f});
  frames(5);  // 0.1 s at 1000 degrees per second
  EXPECT_NEAR(o->eulerAngles().z, 100.f, 0.1f);
}

TEST_F(Turret, TheAimingModeIsReadByName) {
  library.addTemplateText("Named", R"J({"name": "Named", "components": [
    {"type": "BulletsPoolerManager", "fields": {"TurretControlType": "MouseAim"}}]})J");
  library.addTemplateText("Numbered", R"J({"name": "Numbered", "components": [
    {"type": "BulletsPoolerManager", "fields": {"TurretControlType": 2}}]})J");
  library.addTemplateText("Misspelt", R"J({"name": "Misspelt", "components": [
    {"type": "BulletsPoolerManager", "fields": {"TurretControlType": "Mouse"}}]})J");
  engine::SceneObject* named = world.spawn(engine::TemplateRef{"Named"});
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->getComponent<BulletsPoolerManager>()->TurretControlType, BulletsPoolerManager::Tp::MouseAim);
  engine::SceneObject* numbered = world.spawn(engine::TemplateRef{"Numbered"});
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered->getComponent<BulletsPoolerManager>()->TurretControlType, BulletsPoolerManager::Tp::JoystickAim);
  EXPECT_EQ(world.spawn(engine::TemplateRef{"Misspelt"}), nullptr);
  bool said = false;
  for (const auto& line : world.log.lines())
    said |= line.text.find("TurretControlType") != std::string::npos &&
            line.text.find("unknown name 'Mouse' (one of Static, MouseAim, JoystickAim)") != std::string::npos;
  EXPECT_TRUE(said);
  // Written back by name.
  const nlohmann::json dump = world.dump();
  EXPECT_NE(dump.dump().find("\"TurretControlType\":\"JoystickAim\""), std::string::npos);
}

TEST_F(Turret, CheckWantsThePoolTheWeaponABulletAndAGunTip) {
  library.addTemplateText("Bare", R"J({"name": "Bare", "components": [{"type": "BulletsPoolerManager"}]})J");
  library.addTemplateText("Whole", R"J({"name": "Whole", "components": [
    {"type": "WeapnMan"}, {"type": "BulletPooler"},
    {"type": "BulletsPoolerManager", "fields": {"Bullet": "TBullet", "GunTip": "Tip"}}],
    "children": [{"name": "Tip"}]})J");
  const std::vector<std::string> problems = library.checkAll(world);
  auto has = [&](const std::string& text) {
    return std::count_if(problems.begin(), problems.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  for (const char* field : {"field 'MB'", "field 'WM'", "field 'Bullet'", "field 'GunTip'"})
    EXPECT_EQ(has(std::string("object 'Bare', component 'BulletsPoolerManager', ") + field), 1)
        << field << ::testing::PrintToString(problems);
  EXPECT_EQ(has("Whole"), 0) << ::testing::PrintToString(problems);
}

TEST_F(Turret, TheFlashGoesOffWithTheTurretAndIsDestroyedWithIt) {
  build();
  ready();
  tap();
  ASSERT_EQ(named("_Muz", true).size(), 1u);
  turret->setActive(false);
  EXPECT_TRUE(named("_Muz", true).empty());
  turret->setActive(true);
  world.destroy(turret);
  frame();
  EXPECT_TRUE(named("_Muz").empty());
}

TEST_F(Turret, ACarrierSwitchedOffAndOnAgainFiresFromAFreshPool) {
  build();
  ready();
  tap();
  ASSERT_EQ(flying(), 1);
  turret->setActive(false);  // the idle four go at once, the flying one at the end of its life
  frame();
  EXPECT_EQ(named("Bullet").size(), 1u);
  turret->setActive(true);
  EXPECT_EQ(named("Bullet").size(), 6u);
  rest();
  tap();
  EXPECT_EQ(flying(), 2);
  frames(160);
  EXPECT_EQ(names(named("Bullet")), (std::vector<std::string>{"Bullet0", "Bullet1", "Bullet2", "Bullet3", "Bullet4"}));
}

#include "../DrawnCameraProbe.h"
#include "../GameFixture.h"

#include "game/player/CameraShake.h"
#include "game/player/Gun.h"
#include "game/player/PlayerHealth.h"

class PlayerHealthTest : public GameFixture {
 protected:
  void SetUp() override {
    bar = world.createObject("HealthBar");
    bar->setLocalScale({4.f, 0.5f, 1.f});
    barSprite = bar->addComponent<engine::SpriteRenderer>();
    engine::SceneObject* cam = world.createObject("CameraMain");
    shake = cam->addComponent<CameraShake>();
    shake->decreaseFactor = 1.f;
    h = hero(0.f, 5.f, 0.f);
    engine::SceneObject* gunObject = world.createObject("Gun", h);
    gunObject->addComponent<engine::SpriteRenderer>();
    gun = gunObject->addComponent<Gun>();
    h->addComponent<engine::SpriteRenderer>();
    health = h->addComponent<PlayerHealth>();
    health->ouchClips = {engine::AudioClip{"hurt"}};
    health->PartyStuff = {engine::TemplateRef{"Boom"}, engine::TemplateRef{}};
    on(h);
    foe = world.createObject("Foe");
    foe->tag = "Enemy";
    foe->setPosition({2.f, 5.f, 0.f});
  }
  // One enemy contact at game time `t`.
  void touchAt(double t, engine::SceneObject* other = nullptr) {
    world.time.time = t;
    engine::Contact2D c;
    c.otherObject = other ? other : foe;
    c.otherTag = c.otherObject->tag;
    health->onCollisionEnter(c);
  }
  engine::SceneObject* bar = nullptr;
  engine::SpriteRenderer* barSprite = nullptr;
  CameraShake* shake = nullptr;
  engine::SceneObject* h = nullptr;
  Gun* gun = nullptr;
  PlayerHealth* health = nullptr;
  engine::SceneObject* foe = nullptr;
};

TEST_F(PlayerHealthTest, TenHitsEmptyTheBarAndTheEleventhContactKills) {
  for (int i = 1; i <= 10; ++i) touchAt(2.1 * i);
  EXPECT_FLOAT_EQ(health->health, 0.f);
  EXPECT_NEAR(bar->localScale().x, 0.f, 1e-5f);
  EXPECT_FLOAT_EQ(bar->localScale().y, 1.f);
  EXPECT_EQ(barSprite->color, (engine::Color{1.f, 0.f, 0.f, 1.f}));
  EXPECT_TRUE(h->getComponent<PlayerControl>()->enabled());
  touchAt(21.0 + 1.9);  // still within the period of the tenth hit
  EXPECT_TRUE(h->getComponent<PlayerControl>()->enabled());
  touchAt(21.0 + 2.05);
  EXPECT_FALSE(h->getComponent<PlayerControl>()->enabled());
  EXPECT_FALSE(gun->enabled());
  EXPECT_TRUE(h->getComponent<engine::Collider2D>()->isTrigger);
  EXPECT_EQ(h->getComponent<engine::SpriteRenderer>()->sortingLayer, "UI");
  EXPECT_EQ(gun->object().getComponent<engine::SpriteRenderer>()->sortingLayer, "UI");
  EXPECT_EQ(h->getComponent<engine::Animator>()->triggerCount("Die"), 1);
  EXPECT_FLOAT_EQ(health->health, 0.f);
  EXPECT_DOUBLE_EQ(health->getLastHitTime(), 21.0);  // a death does not restart the period
}

TEST_F(PlayerHealthTest, RepeatPeriodIsStrict) {
  touchAt(3.0);
  touchAt(4.9);
  EXPECT_FLOAT_EQ(health->health, 90.f);
  touchAt(5.0);  // exactly the period after the hit: still ignored
  EXPECT_FLOAT_EQ(health->health, 90.f);
  touchAt(5.02);
  EXPECT_FLOAT_EQ(health->health, 80.f);
  // Not an enemy: nothing, whatever the time.
  engine::SceneObject* wall = world.createObject("Wall");
  wall->tag = "Obstacle";
  touchAt(50.0, wall);
  EXPECT_FLOAT_EQ(health->health, 80.f);
}

// Long into a run a float clock rounds the hit time to 1/16 s or worse; contacts just inside
// the period must still be ignored and contacts just after it must count.
TEST_F(PlayerHealthTest, RepeatPeriodHoldsLongIntoARun) {
  for (double start : {1e6 + 0.03, 2e6 + 0.05, 3e7 + 0.7}) {
    health->health = 100.f;
    touchAt(start);
    EXPECT_FLOAT_EQ(health->health, 90.f) << start;
    EXPECT_EQ(health->getLastHitTime(), start);
    touchAt(start + 1.99);
    EXPECT_FLOAT_EQ(health->health, 90.f) << start;
    touchAt(start + 2.01);
    EXPECT_FLOAT_EQ(health->health, 80.f) << start;
  }
}

struct BarCase {
  float before, after, scaleFraction;
  engine::Color color;
};
class HealthBarCases : public PlayerHealthTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarCases, OneHitRedrawsLengthAndColour) {
  health->health = GetParam().before;
  touchAt(3.0);
  EXPECT_FLOAT_EQ(health->health, GetParam().after);
  EXPECT_NEAR(bar->localScale().x, 4.f * GetParam().scaleFraction, 1e-5f);
  EXPECT_NEAR(barSprite->color.r, GetParam().color.r, 1e-5f);
  EXPECT_NEAR(barSprite->color.g, GetParam().color.g, 1e-5f);
  EXPECT_FLOAT_EQ(barSprite->color.b, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthBarCases,
                         ::testing::Values(BarCase{40.f, 30.f, 0.3f, {0.7f, 0.3f, 0.f, 1.f}},
                                           BarCase{5.f, -5.f, -0.05f, {1.f, 0.f, 0.f, 1.f}},  // mirrored bar
                                           BarCase{60.f, 50.f, 0.5f, {0.5f, 0.5f, 0.f, 1.f}}));

TEST_F(PlayerHealthTest, KnockBackPushesAwayAndUpCancelsTheJumpAndKicksTheCamera) {
  auto* pc = h->getComponent<PlayerControl>();
  pc->JumpBool = true;
  touchAt(3.0);  // the enemy stands 2 to the right at the same height
  EXPECT_FALSE(pc->JumpBool);
  frame();
  // Force (-10 * 2, 50) for one step on 1 kg.
  glm::vec2 v = h->getComponent<engine::Rigidbody2D>()->getVelocity();
  EXPECT_NEAR(v.x, -20.f * 0.02f, 1e-4f);
  EXPECT_NEAR(v.y, 50.f * 0.02f, 1e-4f);
  EXPECT_NEAR(shake->shakeDuration, 0.3f - 0.02f, 1e-5f);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.7f);
  EXPECT_EQ(audio->pointPlayCount(), 1);
}

TEST_F(PlayerHealthTest, ShakesAddUpRunDownAndReturnTheCameraToRest) {
  engine::SceneObject& cam = shake->object();
  cam.setLocalPosition({3.f, 2.f, -10.f});
  DrawnCameraProbe drawn;
  drawn.camera = &cam;
  engine::ServiceRegistration probe = world.provide<DrawnCameraProbe>(drawn);
  shake->shakeDuration = 0.1f;
  touchAt(3.0);
  EXPECT_NEAR(shake->shakeDuration, 0.4f, 1e-5f);
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    frame();
    glm::vec3 off = drawn.drawnAt - glm::vec3(3.f, 2.f, -10.f);
    EXPECT_LE(glm::length(off), 0.7f + 1e-4f) << "frame " << i;  // around the rest place, never wandering
    EXPECT_FLOAT_EQ(off.z, 0.f);
    moved = moved || off != glm::vec3(0.f);
    // Drawn shaken, back at rest once drawn: the follower's physics steps see the rest place.
    EXPECT_EQ(cam.localPosition(), glm::vec3(3.f, 2.f, -10.f)) << "frame " << i;
  }
  EXPECT_TRUE(moved);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.f);
  EXPECT_EQ(cam.localPosition(), glm::vec3(3.f, 2.f, -10.f));
  // A second hit later adds its 0.3 s to what is left (nothing).
  touchAt(world.time.time + 2.5);
  EXPECT_NEAR(shake->shakeDuration, 0.3f, 1e-5f);
}

// Pausing mid-shake holds the camera still at rest, however long the pause lasts; the shake
// goes on afterwards and still ends at rest.
TEST_F(PlayerHealthTest, PausedShakeHoldsTheCamera) {
  engine::SceneObject& cam = shake->object();
  cam.setLocalPosition({3.f, 2.f, -10.f});
  DrawnCameraProbe drawn;
  drawn.camera = &cam;
  engine::ServiceRegistration probe = world.provide<DrawnCameraProbe>(drawn);
  shake->shakeDuration = 0.3f;
  frames(3);
  world.time.timeScale = 0.f;
  frames(1000);  // 20 s
  EXPECT_EQ(drawn.drawnAt, glm::vec3(3.f, 2.f, -10.f));
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.3f - 3 * 0.02f);
  world.time.timeScale = 1.f;
  frames(20);
  EXPECT_EQ(cam.localPosition(), glm::vec3(3.f, 2.f, -10.f));
}

// Something else moving the camera during a shake (the follower) keeps its move.
TEST_F(PlayerHealthTest, ShakeKeepsOtherMovesOfTheCamera) {
  engine::SceneObject& cam = shake->object();
  cam.setLocalPosition({0.f, 0.f, -10.f});
  shake->shakeDuration = 0.1f;
  for (int i = 0; i < 10; ++i) {
    frame();
    cam.setLocalPosition(cam.localPosition() + glm::vec3(1.f, 0.f, 0.f));
  }
  frame();
  EXPECT_NEAR(cam.localPosition().x, 10.f, 1e-4f);
  EXPECT_NEAR(cam.localPosition().y, 0.f, 1e-4f);
}

TEST_F(PlayerHealthTest, HealingADoomedHeroMakesTheNextContactAHitAgain) {
  health->health = 10.f;
  touchAt(3.0);
  EXPECT_FLOAT_EQ(health->health, 0.f);
  health->health = 30.f;  // a pickup
  health->UpdateHealthBar();
  touchAt(5.5);
  EXPECT_FLOAT_EQ(health->health, 20.f);
  EXPECT_TRUE(h->getComponent<PlayerControl>()->enabled());
}

TEST_F(PlayerHealthTest, EmptyEffectSlotSpawnsNothing) {
  int spawned = 0;
  for (int i = 0; i < 40; ++i) {
    int before = countNamed("Boom");
    health->PartyEffect();
    spawned += countNamed("Boom") - before;
  }
  EXPECT_GT(spawned, 0);
  EXPECT_LT(spawned, 40);
  health->PartyStuff.clear();
  health->PartyEffect();
  EXPECT_EQ(world.log.errorCount(), 0u);
}

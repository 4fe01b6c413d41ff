#include <cmath>

#include "../DrawnCameraProbe.h"
#include "../GameFixture.h"

#include "game/camera_fx/CameraFollow.h"
#include "game/camera_fx/CameraShakeEnable.h"
#include "game/camera_fx/VLRShakeCamera.h"
#include "game/player/CameraShake.h"

using Velorra::VLRShakeCamera;

// Moves the camera in the frame phase, after the shakes have put their offsets on.
class CameraPusher : public engine::Component {
 public:
  engine::SceneObject* camera = nullptr;
  glm::vec3 step{0.f};
  void onFrame() override { camera->setPosition(camera->position() + step); }
  static void describe(engine::TypeInfo<CameraPusher>& t) { t.name("CameraPusher"); }
};

// Switches another object off in the frame phase.
class SwitchOff : public engine::Component {
 public:
  engine::SceneObject* target = nullptr;
  void onFrame() override {
    if (target && target->activeSelf()) target->setActive(false);
  }
  static void describe(engine::TypeInfo<SwitchOff>& t) { t.name("SwitchOff"); }
};

class ShakeTest : public GameFixture {
 protected:
  void SetUp() override {
    cam = make("CameraMain", 2.f, 1.f);
    cam->tag = "MainCamera";
    on(cam);
    drawn.camera = cam;
    probe = world.provide<DrawnCameraProbe>(drawn);
  }
  // A shake on an object of its own that plays on awake, run up to its start: the first frame
  // begins the wait of 0 s, the next ends it, and the frame after is the first shaken one.
  VLRShakeCamera* shaker(glm::vec3 strength, float shakeTime, float decay = 0.8f) {
    engine::SceneObject* o = make("Shaker", 0.f, 0.f);
    auto* s = o->addComponent<VLRShakeCamera>();
    s->strength = strength;
    s->shakeTime = shakeTime;
    s->decay = decay;
    on(o);
    frames(2);
    EXPECT_TRUE(s->isShaking);
    return s;
  }
  glm::vec3 camAt() const { return cam->position(); }

  engine::SceneObject* cam = nullptr;
  DrawnCameraProbe drawn;
  engine::ServiceRegistration probe;
};

TEST_F(ShakeTest, OffsetRidesOnAMovingCameraAndIsGoneAtTheEnd) {
  VLRShakeCamera* s = shaker({0.5f, 0.5f, 0.f}, 0.1f, 1.f);
  EXPECT_EQ(s->cameraOrigin, camAt());
  // Something else moves the camera 0.25 right in every physics step (a follower) and 0.5 up
  // in every frame phase after the shake's offset went on.
  glm::vec3 rest = camAt();
  bool moved = false;
  auto* pusher = on(make("Pusher", 0.f, 0.f))->addComponent<CameraPusher>();
  pusher->camera = cam;
  pusher->step = {0.f, 0.5f, 0.f};
  for (int i = 0; i < 5; ++i) {
    cam->setPosition(cam->position() + glm::vec3(0.25f, 0.f, 0.f));
    rest.x += 0.25f;
    frame();
    rest.y += 0.5f;
    glm::vec3 offset = drawn.drawnAt - rest;
    EXPECT_LE(std::fabs(offset.x), 0.5f + 1e-5f) << "frame " << i;
    EXPECT_LE(std::fabs(offset.y), 0.5f + 1e-5f) << "frame " << i;
    EXPECT_FLOAT_EQ(offset.z, 0.f);
    moved = moved || glm::length(offset) > 1e-3f;
    // Once drawn the offset is off again and the other moves stay.
    EXPECT_NEAR(camAt().x, rest.x, 1e-5f) << "frame " << i;
    EXPECT_NEAR(camAt().y, rest.y, 1e-5f) << "frame " << i;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(s->isShaking);
  // 0.1 s of 0.02 s frames are used up; the next frame ends the shake, drawn at rest.
  pusher->setEnabled(false);
  frames(2);
  EXPECT_FALSE(s->isShaking);
  EXPECT_NEAR(drawn.drawnAt.x, rest.x, 1e-5f);
  EXPECT_NEAR(drawn.drawnAt.y, rest.y, 1e-5f);
  // Never pulled back to where the camera was when the shake began.
  EXPECT_GT(camAt().x, 3.f);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(ShakeTest, TheFollowerSeesTheCameraAtRestThroughBothShakes) {
  engine::SceneObject* h = on(make("Hero", 20.f, 1.5f));
  h->tag = "Player";
  auto* follow = cam->addComponent<CameraFollow>();
  follow->minXAndY = {-100.f, -100.f};
  follow->maxXAndY = {100.f, 100.f};
  auto* healthShake = cam->addComponent<CameraShake>();
  healthShake->shakeDuration = 0.2f;
  healthShake->shakeAmount = 0.3f;
  shaker({0.4f, 0.4f, 0.f}, 0.3f);
  // Each step eases from where the last one left the camera, as if nothing shook it.
  bool shaken = false;
  for (int i = 0; i < 60; ++i) {
    glm::vec3 before = camAt();
    frame();
    float x = std::fabs(before.x - 20.f) > 1.f ? before.x + (20.f - before.x) * 8.f * 0.02f : before.x;
    EXPECT_NEAR(camAt().x, x, 1e-4f) << "frame " << i;
    EXPECT_NEAR(camAt().y, 1.f, 1e-5f) << "frame " << i;  // the hero is inside the vertical dead zone
    shaken = shaken || glm::length(drawn.drawnAt - camAt()) > 1e-3f;
  }
  EXPECT_TRUE(shaken);
}

struct DecayCase {
  float decay;
  float afterOne, afterTwo;  // strength (of 1) after the first and second shaken frames
};
class DecayCases : public ShakeTest, public ::testing::WithParamInterface<DecayCase> {};

TEST_P(DecayCases, StrengthShrinksByDecayEveryShakenFrame) {
  VLRShakeCamera* s = shaker({1.f, 2.f, 0.f}, 5.f, GetParam().decay);
  frame();
  EXPECT_FLOAT_EQ(s->strength.x, GetParam().afterOne);
  EXPECT_FLOAT_EQ(s->strength.y, 2.f * GetParam().afterOne);
  frame();
  EXPECT_FLOAT_EQ(s->strength.x, GetParam().afterTwo);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecayCases,
                         ::testing::Values(DecayCase{0.8f, 0.8f, 0.64f}, DecayCase{1.f, 1.f, 1.f},
                                           DecayCase{0.f, 0.f, 0.f}));

TEST_F(ShakeTest, ZeroStrengthHoldsTheCameraAndStillEnds) {
  VLRShakeCamera* s = shaker({0.f, 0.f, 0.f}, 0.1f);
  glm::vec3 start = camAt();
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_EQ(drawn.drawnAt, start);
  }
  frames(2);
  EXPECT_FALSE(s->isShaking);
}

TEST_F(ShakeTest, PausedShakeKeepsItsDecayingJitterAndTheDelayWaits) {
  VLRShakeCamera* s = shaker({1.f, 1.f, 0.f}, 0.5f);
  frame();
  const float timeLeft = s->shakeTime;
  world.time.timeScale = 0.f;
  glm::vec3 before = drawn.drawnAt;
  int jitters = 0;
  for (int i = 0; i < 20; ++i) {
    frame();
    jitters += drawn.drawnAt != before;
    before = drawn.drawnAt;
  }
  EXPECT_GT(jitters, 10);
  EXPECT_FLOAT_EQ(s->shakeTime, timeLeft);
  EXPECT_TRUE(s->isShaking);
  EXPECT_NEAR(s->strength.x, std::pow(0.8f, 21.f), 1e-6f);

  // A delayed automatic shake does not start while paused.
  engine::SceneObject* late = make("Late", 0.f, 0.f);
  auto* delayed = late->addComponent<VLRShakeCamera>();
  delayed->strength = {1.f, 1.f, 0.f};
  delayed->delay = 0.1f;
  on(late);
  frames(30);
  EXPECT_FALSE(delayed->isShaking);
  world.time.timeScale = 1.f;
  frames(7);
  EXPECT_TRUE(delayed->isShaking);
}

TEST_F(ShakeTest, CutShortOrRestarted) {
  VLRShakeCamera* s = shaker({1.f, 1.f, 0.f}, 1.f);
  const glm::vec3 start = camAt();
  frames(5);
  // StartShake while shaking restarts at full strength and length.
  s->StartShake();
  EXPECT_FLOAT_EQ(s->strength.x, 1.f);
  EXPECT_FLOAT_EQ(s->shakeTime, 1.f);
  frame();
  EXPECT_NE(drawn.drawnAt, start);
  // Switched off in the frame phase, with its offset on: the frame is drawn at rest.
  auto* off = on(make("Off", 0.f, 0.f))->addComponent<SwitchOff>();
  off->target = &s->object();
  frame();
  EXPECT_FALSE(s->object().activeSelf());
  EXPECT_EQ(drawn.drawnAt, start);
  EXPECT_EQ(camAt(), start);
}

TEST_F(ShakeTest, WithoutACameraOneWarningAndNothingElse) {
  cam->tag = "Untagged";
  VLRShakeCamera* s = shaker({1.f, 1.f, 0.f}, 0.1f);
  frames(10);
  EXPECT_EQ(world.log.warningCount(), 1u);
  EXPECT_EQ(world.log.errorCount(), 0u);
  EXPECT_TRUE(world.log.contains("no camera to shake"));
  EXPECT_EQ(camAt(), glm::vec3(2.f, 1.f, 0.f));
  EXPECT_TRUE(s->isActiveAndEnabled());
}

class ShakeEnableTest : public ShakeTest {
 protected:
  void SetUp() override {
    ShakeTest::SetUp();
    shake = cam->addComponent<CameraShake>();
  }
  engine::SceneObject* jolter(float wait, float duration, float force) {
    engine::SceneObject* o = make("Crate", 0.f, 0.f);
    auto* e = o->addComponent<CameraShakeEnable>();
    e->TimeToActivate = wait;
    e->SetShakeDuration = duration;
    e->SetShakeForce = force;
    return o;
  }
  CameraShake* shake = nullptr;
};

TEST_F(ShakeEnableTest, JoltsAddTheirDurationsAndTheLaterForceWins) {
  engine::SceneObject* a = jolter(0.09f, 0.3f, 0.5f);
  engine::SceneObject* b = jolter(0.09f, 0.2f, 0.9f);
  on(a);
  on(b);
  frames(4);  // 0.08 s: not yet
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.f);
  frame();
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.5f);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.9f);
  frame();
  EXPECT_NEAR(shake->shakeDuration, 0.48f, 1e-5f);  // the camera shake runs it down
  // Every activation jolts again.
  frames(40);
  a->setActive(false);
  on(a);
  frames(6);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.5f);
  EXPECT_GT(shake->shakeDuration, 0.2f);
}

TEST_F(ShakeEnableTest, PausedOrSwitchedOffBeforeTheWaitMeansNoJolt) {
  engine::SceneObject* a = jolter(0.09f, 0.3f, 0.5f);
  world.time.timeScale = 0.f;
  on(a);
  frames(30);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.f);
  world.time.timeScale = 1.f;
  frames(2);
  a->setActive(false);
  frames(10);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.f);
}

TEST_F(ShakeEnableTest, NoCameraMainIsOneErrorNamingIt) {
  cam->name = "Elsewhere";
  on(jolter(0.f, 0.3f, 0.5f));
  frames(3);
  EXPECT_EQ(world.log.errorCount(), 1u);
  EXPECT_TRUE(world.log.contains("CameraMain"));
}

#include "../GameFixture.h"

#include "engine/render/Camera.h"
#include "game/camera_fx/CamFlipD3S.h"
#include "game/camera_fx/CamZoomUpdate.h"
#include "game/camera_fx/CamerController.h"
#include "game/camera_fx/CameraFollow.h"
#include "game/camera_fx/CameraZoom.h"
#include "game/camera_fx/FollowPlayer.h"

class CameraTest : public GameFixture {
 protected:
  void SetUp() override {
    heroObject = world.createObject("Hero");
    heroObject->tag = "Player";
    camObject = world.createObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->setActive(false);
    cam = camObject->addComponent<engine::Camera>();
  }
  CameraFollow* follow(glm::vec2 min, glm::vec2 max) {
    auto* f = camObject->addComponent<CameraFollow>();
    f->minXAndY = min;
    f->maxXAndY = max;
    return f;
  }
  engine::SceneObject* heroObject = nullptr;
  engine::SceneObject* camObject = nullptr;
  engine::Camera* cam = nullptr;
};

struct FollowCase {
  glm::vec2 hero;
  glm::vec2 expected;  // camera after one step, starting at (0, 0)
};
class FollowCases : public CameraTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowCases, DeadZoneEasingAndBounds) {
  follow({-100.f, -100.f}, {100.f, 100.f});
  heroObject->setPosition({GetParam().hero.x, GetParam().hero.y, 0.f});
  camObject->setPosition({0.f, 0.f, -10.f});
  on(camObject);
  frame();
  EXPECT_NEAR(camObject->position().x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(camObject->position().y, GetParam().expected.y, 1e-5f);
  EXPECT_FLOAT_EQ(camObject->position().z, -10.f);
}

// Rate 8 over a 0.02 s step moves 16% of the way.
INSTANTIATE_TEST_SUITE_P(Cases, FollowCases,
                         ::testing::Values(FollowCase{{1.f, 0.f}, {0.f, 0.f}},       // exactly at the margin
                                           FollowCase{{0.5f, 0.9f}, {0.f, 0.f}},     // inside
                                           FollowCase{{3.f, 0.5f}, {0.48f, 0.f}},    // x only
                                           FollowCase{{3.f, -2.f}, {0.48f, -0.32f}}  // both in one step
                                           ));

TEST_F(CameraTest, BoundsPullTheCameraInAndFastRatesLandOnTheHero) {
  auto* f = follow({0.f, 0.f}, {10.f, 5.f});
  f->xSmooth = 60.f;  // 60 * 0.02 >= 1
  heroObject->setPosition({-0.5f, 0.5f, 0.f});
  camObject->setPosition({-3.f, 8.f, 0.f});
  on(camObject);
  frame();
  EXPECT_FLOAT_EQ(camObject->position().x, 0.f);  // landed on -0.5, then clamped
  EXPECT_FLOAT_EQ(camObject->position().y, 5.f);
  heroObject->setPosition({7.f, 3.f, 0.f});
  frame();
  EXPECT_FLOAT_EQ(camObject->position().x, 7.f);
  // Switched off (the kill zone), or the hero gone: the camera stays.
  f->setEnabled(false);
  heroObject->setPosition({9.f, 3.f, 0.f});
  frame();
  EXPECT_FLOAT_EQ(camObject->position().x, 7.f);
  f->setEnabled(true);
  world.destroy(heroObject);
  frames(3);
  EXPECT_FLOAT_EQ(camObject->position().x, 9.f);  // one last step before the hero went
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(CameraTest, FollowPlayerPinsAtAnOffset) {
  engine::SceneObject* o = make("Badge", 0.f, 0.f);
  o->addComponent<FollowPlayer>()->offset = {0.f, 2.f, 1.f};
  on(o);
  heroObject->setPosition({4.f, 1.f, 0.f});
  frame();
  EXPECT_EQ(o->position(), glm::vec3(4.f, 3.f, 1.f));
}

class ZoomTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    on(camObject);
    cam->orthographicSize = 5.f;
    engine::SceneObject* region = world.createObject("Zoom");
    zoom = region->addComponent<CameraZoom>();
    zoom->NewSize = 8.f;
    zoom->OldSize = 5.f;
    zoom->delay = 0.5f;
  }
  void contact(bool enter, const std::string& tag = "Player") {
    engine::Contact2D c;
    c.otherObject = tag == "Player" ? heroObject : world.createObject("Rock");
    c.otherObject->tag = tag;
    c.otherTag = tag;
    if (enter)
      zoom->onTriggerEnter(c);
    else
      zoom->onTriggerExit(c);
  }
  CameraZoom* zoom = nullptr;
};

TEST_F(ZoomTest, EnterAndLeaveWithinTheDelayZoomInThenOut) {
  contact(true);
  frames(10);
  contact(false);
  frames(14);  // 0.48 s after the entry
  EXPECT_FALSE(zoom->isZoomingIn());
  frames(3);
  EXPECT_TRUE(zoom->isZoomingIn());
  EXPECT_GT(cam->orthographicSize, 5.f);
  frames(9);
  EXPECT_TRUE(zoom->isZoomingOut());
  EXPECT_FALSE(zoom->isZoomingIn());
  frames(300);
  EXPECT_NEAR(cam->orthographicSize, 5.f, 1e-3f);
}

TEST_F(ZoomTest, EasesTowardsTheNewSizeAndAnyLeaverZoomsOut) {
  contact(true);
  frames(26);
  EXPECT_TRUE(zoom->isZoomingIn());
  // A second entry while zooming in starts nothing.
  contact(true);
  frames(300);
  EXPECT_TRUE(zoom->isZoomingIn());
  EXPECT_NEAR(cam->orthographicSize, 8.f, 0.05f);
  contact(false, "Untagged");  // a rock leaving
  frames(26);
  EXPECT_TRUE(zoom->isZoomingOut());
}

TEST_F(ZoomTest, TimeScaleZeroHoldsTheZoomAndItsDelay) {
  contact(true);
  world.time.timeScale = 0.f;
  frames(100);
  EXPECT_FALSE(zoom->isZoomingIn());
  world.time.timeScale = 1.f;
  frames(26);
  EXPECT_TRUE(zoom->isZoomingIn());
  float size = cam->orthographicSize;
  world.time.timeScale = 0.f;
  frames(10);
  EXPECT_FLOAT_EQ(cam->orthographicSize, size);
}

TEST_F(CameraTest, FixedZoomAndRollAreForcedEveryFrame) {
  on(camObject);
  engine::SceneObject* o = world.createObject("Settings");
  o->addComponent<CamZoomUpdate>()->Zoom = 3.f;
  o->addComponent<CamFlipD3S>()->Z = 180.f;
  frame();
  cam->orthographicSize = 9.f;
  frame();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3.f);
  EXPECT_NEAR(std::fabs(camObject->eulerAngles().z), 180.f, 1e-3f);
}

TEST_F(CameraTest, ArrowPanStopsPastItsLimitsAndBothKeysCancel) {
  engine::SceneObject* o = make("Pan", 0.f, 0.f);
  auto* c = o->addComponent<CamerController>();
  c->speed = 10.f;
  c->clampLeft = -1.f;
  c->clampRight = 1.f;
  on(o);
  input.setKey("right", true);
  frames(20);
  EXPECT_NEAR(o->position().x, 1.f, 0.2f + 1e-4f);  // ends at most one frame past
  EXPECT_GE(o->position().x, 1.f);
  input.setKey("left", true);
  float x = o->position().x;
  frames(3);
  // Past the right limit only the left pan runs.
  EXPECT_LT(o->position().x, x);
  o->setPosition({0.f, 0.f, 0.f});
  frames(3);
  EXPECT_NEAR(o->position().x, 0.f, 1e-5f);
}

// The view follows where the hero stands: a jump does not lift it, landing higher or falling
// lower does move it.
TEST_F(GameFixture, CameraHoldsItsHeightThroughAJumpAndFollowsLandingAndFalling) {
  block("Ground", "Ground", 0.f, 0.f, 8.f, "ground");
  block("Ledge", "Ground", 12.f, 3.f, 6.f, "ground");
  engine::SceneObject* h = on(hero(0.f, 0.5f));
  engine::SceneObject* cam = make("Camera", 0.f, 0.5f);
  auto* follow = cam->addComponent<CameraFollow>();
  follow->minXAndY = {-100.f, -100.f};
  follow->maxXAndY = {100.f, 100.f};
  on(cam);
  auto* rb = h->getComponent<engine::Rigidbody2D>();
  frames(10);
  ASSERT_TRUE(h->getComponent<PlayerControl>()->isGrounded());
  float standing = cam->position().y;
  // A high jump straight up: 4 units and more above the ground.
  rb->setVelocity({0.f, 12.f});
  float top = 0.f;
  for (int i = 0; i < 60; ++i) {
    frame();
    top = std::max(top, h->position().y);
    EXPECT_NEAR(cam->position().y, standing, 1e-4f) << "step " << i;
  }
  EXPECT_GT(top, standing + 4.f);
  // Carried over onto the ledge: once it stands there the view rises.
  h->setPosition({12.f, 3.6f, 0.f});
  rb->setVelocity({0.f, 0.f});
  frames(60);
  EXPECT_GT(cam->position().y, 2.5f);
  // Off the far end of everything: the fall is followed.
  h->setPosition({20.f, 3.6f, 0.f});
  frames(60);
  EXPECT_LT(cam->position().y, 0.f);
  // Without the setting the jump is followed as before.
  follow->steadyInJumps = false;
  h->setPosition({0.f, 0.6f, 0.f});
  rb->setVelocity({0.f, 0.f});
  cam->setPosition({0.f, 0.5f, 0.f});
  frames(20);
  rb->setVelocity({0.f, 12.f});
  frames(25);
  EXPECT_GT(cam->position().y, standing + 1.f);
}

#include "../GameFixture.h"

class PlayerControlTest : public GameFixture {
 protected:
  // A hero floating without gravity, so only its own forces move it.
  void SetUp() override {
    h = on(hero(0.f, 5.f, 0.f));
    rb = h->getComponent<engine::Rigidbody2D>();
    pc = h->getComponent<PlayerControl>();
    anim = h->getComponent<engine::Animator>();
  }
  engine::SceneObject* h = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  PlayerControl* pc = nullptr;
  engine::Animator* anim = nullptr;
};

TEST_F(PlayerControlTest, AxisZeroAddsNoForceAndDoesNotTurn) {
  frames(3);
  EXPECT_FLOAT_EQ(rb->getVelocity().x, 0.f);
  EXPECT_TRUE(pc->facingRight);
  EXPECT_FLOAT_EQ(anim->getFloat("Speed"), 0.f);
}

struct PushCase {
  float startVx, axis, expectedVx;
  bool facingRightAfter;
};
class PlayerPush : public PlayerControlTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PlayerPush, ForceOnlyBelowTheCapInThePushedDirection) {
  const PushCase& c = GetParam();
  rb->setVelocity({c.startVx, 0.f});
  input.setTouchAxis("Horizontal", c.axis);
  frame();
  EXPECT_NEAR(rb->getVelocity().x, c.expectedVx, 1e-4f);
  EXPECT_EQ(pc->facingRight, c.facingRightAfter);
  EXPECT_EQ(h->localScale().x > 0.f, c.facingRightAfter);  // mirrored in the same step
  EXPECT_FLOAT_EQ(anim->getFloat("Speed"), std::fabs(c.axis));
}

// One step of 365 N on 1 kg for 0.02 s adds 7.3 units per second.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerPush,
                         ::testing::Values(PushCase{5.f, 1.f, 5.f, true},      // at the cap: no force
                                           PushCase{6.5f, 1.f, 5.f, true},     // overshoot cut back
                                           PushCase{5.f, -1.f, -2.3f, false},  // against the motion
                                           PushCase{0.f, 1.f, 7.3f, true},     // cut on the next step
                                           PushCase{0.f, -0.5f, -3.65f, false}));

TEST_F(PlayerControlTest, OvershootIsCutBackOnTheFollowingStep) {
  input.setTouchAxis("Horizontal", 1.f);
  frames(2);
  EXPECT_FLOAT_EQ(rb->getVelocity().x, 5.f);
}

TEST_F(GameFixture, JumpKeyNeedsGroundTheJumpButtonAlsoTakesSnake) {
  block("Snake", "Snake", 0.f, 0.f, 10.f);
  engine::SceneObject* effect = world.createObject("Dust");
  engine::SceneObject* h = hero(0.f, 0.5f);
  h->getComponent<PlayerControl>()->GroundPartical.reset(effect);
  on(h);
  auto* pc = h->getComponent<PlayerControl>();
  auto* rb = h->getComponent<engine::Rigidbody2D>();
  frames(10);  // settles on the platform
  EXPECT_TRUE(pc->isSnaked());
  EXPECT_FALSE(pc->isGrounded());
  EXPECT_FALSE(effect->activeSelf());
  input.setButton("Jump", true);
  frame();
  EXPECT_FALSE(pc->JumpBool);
  input.setButton("Jump", false);
  frame();
  pc->JumpButton();
  EXPECT_TRUE(pc->JumpBool);
  frame();
  EXPECT_FALSE(pc->JumpBool);
  EXPECT_GT(rb->getVelocity().y, 10.f);  // 1000 N for one step on 1 kg
  EXPECT_EQ(h->getComponent<engine::Animator>()->triggerCount("Jump"), 1);
  EXPECT_EQ(audio->pointPlayCount(), 1);
}

TEST_F(GameFixture, JumpKeyOnGroundJumpsAndShowsTheGroundEffect) {
  block("Ground", "Ground", 0.f, 0.f, 10.f, "ground");
  engine::SceneObject* effect = world.createObject("Dust");
  effect->setActive(false);
  engine::SceneObject* h = hero(0.f, 0.5f);
  h->getComponent<PlayerControl>()->GroundPartical.reset(effect);
  on(h);
  frames(10);
  EXPECT_TRUE(h->getComponent<PlayerControl>()->isGrounded());
  EXPECT_TRUE(effect->activeSelf());
  input.setButton("Jump", true);
  frame();
  frames(10);
  EXPECT_GT(h->position().y, 1.f);
  EXPECT_FALSE(effect->activeSelf());
  // A key held in the air asks for nothing, and is not remembered on landing.
  frames(100);
  EXPECT_FALSE(h->getComponent<PlayerControl>()->JumpBool);
}

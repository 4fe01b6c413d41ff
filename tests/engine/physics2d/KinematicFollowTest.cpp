#include "PhysicsFixture.h"

namespace {

// Kinematic bodies whose objects code moves: carried there by velocity, their own velocity kept.
class KinematicFollow : public PhysicsFixture {
 protected:
  engine::SceneObject* platform(float x, float y, glm::vec2 velocity = {0.f, 0.f}) {
    engine::SceneObject* p = make("Platform", x, y);
    body(p, engine::RigidbodyType2D::Kinematic)->velocity = velocity;
    box(p, {2.f, 0.5f});
    return on(p);
  }
  // 60 frames a second, so physics steps (0.02 s) fall between frames unevenly.
  void frames60(int n, const std::function<void()>& each = {}) {
    for (int i = 0; i < n; ++i) {
      if (each) each();
      world.runFrame(1.0 / 60.0);
    }
  }
  glm::vec2 bodyPosition(engine::SceneObject* o) { return o->getComponent<engine::Rigidbody2D>()->position(); }
};

TEST_F(KinematicFollow, AMovedBodyRunsAtTheObjectsPaceAFrameBehindIt) {
  engine::SceneObject* p = platform(0.f, 0.f);
  auto* rb = p->getComponent<engine::Rigidbody2D>();
  frames60(60, [&] { p->setPosition(p->position() + glm::vec3(3.f / 60.f, 1.f / 60.f, 0.f)); });
  EXPECT_NEAR(rb->getVelocity().x, 3.f, 0.05f);
  EXPECT_NEAR(rb->getVelocity().y, 1.f, 0.05f);
  const glm::vec2 behind = glm::vec2(p->position()) - bodyPosition(p);
  EXPECT_GT(behind.x, 0.f);
  EXPECT_LT(behind.x, 2.f * 3.f / 60.f);
  // The object stays where code put it.
  EXPECT_NEAR(p->position().x, 3.f, 1e-4f);
  // Once the object stands still the body arrives there and stops.
  frames60(10);
  EXPECT_NEAR(bodyPosition(p).x, 3.f, 1e-5f);
  EXPECT_EQ(rb->getVelocity(), glm::vec2(0.f, 0.f));
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(KinematicFollow, ABodyPlacedFarAwayJumpsAndKeepsItsOwnVelocity) {
  engine::SceneObject* p = platform(0.f, 0.f, {2.f, 0.f});
  frames60(6);
  p->setPosition({20.f, 5.f, 0.f});
  frames60(30);
  // Placed at once, then moved on by its own velocity, the object following the body.
  EXPECT_NEAR(p->position().x, 21.f, 0.05f);
  EXPECT_NEAR(p->position().y, 5.f, 1e-4f);
  EXPECT_NEAR(bodyPosition(p).x, p->position().x, 1e-4f);
}

TEST_F(KinematicFollow, ANudgedBodyGoesOnWithItsOwnVelocityOnceItIsThere) {
  engine::SceneObject* p = platform(0.f, 0.f, {1.f, 0.f});
  auto* rb = p->getComponent<engine::Rigidbody2D>();
  frames60(3);
  p->setPosition(p->position() + glm::vec3(0.f, 0.2f, 0.f));
  frames60(1);
  // While it follows, its own velocity waits; set now, it is the one it goes on with.
  rb->setVelocity({-1.f, 0.f});
  frames60(30);
  EXPECT_EQ(rb->getVelocity(), glm::vec2(-1.f, 0.f));
  EXPECT_NEAR(p->position().y, 0.2f, 1e-4f);
  EXPECT_LT(p->position().x, 0.f);
}

TEST_F(KinematicFollow, ABodyMadeDynamicWhileFollowingFallsAgain) {
  engine::SceneObject* p = platform(0.f, 5.f);
  auto* rb = p->getComponent<engine::Rigidbody2D>();
  frames60(2, [&] { p->setPosition(p->position() + glm::vec3(0.05f, 0.f, 0.f)); });
  rb->setBodyType(engine::RigidbodyType2D::Dynamic);
  frames60(30);
  EXPECT_LT(p->position().y, 4.f);
}

}  // namespace

/*
 * Runs the 2D physics on small scenes: objects get colliders and bodies, the simulation is
 * stepped, and the outcome is read from object positions, body velocities and point queries. A
 * step lasts 0.02 seconds, so fifty make one second. Data flows both ways: the simulation moves
 * the object of a body, and moving, scaling or re-parenting an object in code reaches the physics
 * by the next step. Tests that change a transform therefore step before they query. Later tests
 * load bodies from scene text and feed in values that must be refused.
 */
#include "PhysicsFixture.h"

#include "engine/content/ContentLibrary.h"

#include <cmath>

using engine::ForceMode2D;
using engine::RigidbodyType2D;

using Bodies = PhysicsFixture;

TEST_F(Bodies, GravityMovesTheObjectAndKindsOfBodyDiffer) {
  engine::SceneObject* falling = make("Falling", 0, 10);
  box(falling, {1, 1});
  body(falling);
  on(falling);
  engine::SceneObject* floating = make("Floating", 5, 10);
  box(floating, {1, 1});
  body(floating)->gravityScale = 0.f;
  on(floating);
  engine::SceneObject* kinematic = make("Kinematic", 10, 10);
  box(kinematic, {1, 1});
  body(kinematic, RigidbodyType2D::Kinematic)->velocity = {1.f, 0.f};
  on(kinematic);
  engine::SceneObject* fixed = make("Static", 15, 10);
  box(fixed, {1, 1});
  body(fixed, RigidbodyType2D::Static);
  on(fixed);

  steps(50);  // one second
  EXPECT_NEAR(falling->getComponent<engine::Rigidbody2D>()->getVelocity().y, -9.81f, 1e-3f);
  // One second of free fall covers about five units, so a drop of more than four leaves some room
  // for the way steps add up.
  EXPECT_LT(falling->position().y, 10.f - 4.f);
  EXPECT_FLOAT_EQ(floating->position().y, 10.f);
  // A kinematic body ignores gravity but keeps its velocity: 10 plus one unit per second for one
  // second gives 11.
  EXPECT_NEAR(kinematic->position().x, 11.f, 1e-4f);
  EXPECT_FLOAT_EQ(kinematic->position().y, 10.f);
  EXPECT_FLOAT_EQ(fixed->position().y, 10.f);
}

TEST_F(Bodies, ForceModeActsOverOneStepScaledByMassImpulseAtOnce) {
  engine::SceneObject* o = make("Box", 0, 0);
  box(o, {1, 1});
  auto* rb = body(o);
  rb->gravityScale = 0.f;
  rb->mass = 2.f;
  on(o);
  EXPECT_FLOAT_EQ(rb->getMass(), 2.f);
  rb->addForce({10.f, 0.f});
  EXPECT_FLOAT_EQ(rb->getVelocity().x, 0.f);  // nothing until the step
  steps(1);
  // Force divided by mass, times one step: 10 / 2 * 0.02 = 0.1.
  EXPECT_NEAR(rb->getVelocity().x, 10.f / 2.f * 0.02f, 1e-6f);
  steps(1);  // the force was for one step only
  EXPECT_NEAR(rb->getVelocity().x, 0.1f, 1e-6f);
  rb->addForce({0.f, 4.f}, ForceMode2D::Impulse);
  // An impulse changes the velocity without waiting for a step and without the step length: 4 / 2
  // = 2.
  EXPECT_NEAR(rb->getVelocity().y, 2.f, 1e-6f);
}

TEST_F(Bodies, TorqueSpinsAndFixedRotationHolds) {
  engine::SceneObject* free = make("Free", 0, 0);
  box(free, {1, 1});
  body(free)->gravityScale = 0.f;
  on(free);
  engine::SceneObject* held = make("Held", 5, 0);
  box(held, {1, 1});
  auto* heldBody = body(held);
  heldBody->gravityScale = 0.f;
  heldBody->fixedRotation = true;
  on(held);
  // Both boxes get the same torque and have no gravity, so fixedRotation is what makes the
  // difference.
  free->getComponent<engine::Rigidbody2D>()->addTorque(50.f);
  heldBody->addTorque(50.f);
  steps(10);
  EXPECT_GT(free->getComponent<engine::Rigidbody2D>()->getAngularVelocity(), 0.f);
  EXPECT_GT(free->eulerAngles().z, 0.f);
  EXPECT_FLOAT_EQ(heldBody->getAngularVelocity(), 0.f);
  EXPECT_NEAR(held->eulerAngles().z, 0.f, 1e-5f);
}

TEST_F(Bodies, ObjectMovedByCodeMovesItsBody) {
  engine::SceneObject* o = make("Box", 0, 0);
  box(o, {1, 1});
  body(o)->gravityScale = 0.f;
  on(o);
  steps(1);
  o->setPosition({20.f, 3.f, 7.f});
  steps(1);
  EXPECT_FLOAT_EQ(o->getComponent<engine::Rigidbody2D>()->position().x, 20.f);
  EXPECT_FLOAT_EQ(o->position().z, 7.f);  // depth is the object's own
  // The query goes through the physics shapes, so it shows that the collider moved and not just
  // the object. The next line checks that nothing stayed behind at the old place.
  EXPECT_EQ(physics->overlapPoint({20.f, 3.f}), o->getComponent<engine::Collider2D>());
  EXPECT_EQ(physics->overlapPoint({0.f, 0.f}), nullptr);
  // A static collider moved by code follows too.
  engine::SceneObject* wall = make("Wall", 50, 0);
  box(wall, {1, 1});
  on(wall);
  wall->setPosition({60.f, 0.f, 0.f});
  steps(1);
  EXPECT_EQ(physics->overlapPoint({60.f, 0.f}), wall->getComponent<engine::Collider2D>());
  EXPECT_EQ(physics->overlapPoint({50.f, 0.f}), nullptr);
}

TEST_F(Bodies, ColliderBelongsToNearestParentBodyOrStandsStill) {
  engine::SceneObject* parent = make("Parent", 0, 10);
  body(parent);
  engine::SceneObject* child = make("Child", 0, 10, parent);
  // This replaces the place given to make(): the child now sits two units to the right of its
  // parent, at (2, 10) in the world.
  child->setLocalPosition({2.f, 0.f, 0.f});
  auto* c = box(child, {1, 1});
  on(child);
  on(parent);
  EXPECT_EQ(c->attachedRigidbody(), parent->getComponent<engine::Rigidbody2D>());
  steps(10);
  // The child has no body of its own, so it comes down because the parent's body carries it.
  EXPECT_LT(child->position().y, 10.f);
  EXPECT_EQ(physics->overlapPoint(glm::vec2(child->position())), c);

  engine::SceneObject* lone = make("Lone", 20, 10);
  auto* lc = box(lone, {1, 1});
  on(lone);
  EXPECT_EQ(lc->attachedRigidbody(), nullptr);
  steps(10);
  EXPECT_FLOAT_EQ(lone->position().y, 10.f);

  // A body added at run time takes the collider over, and it starts to fall.
  auto* added = lone->addComponent<engine::Rigidbody2D>();
  // The collider changes hands as soon as the component is added, before any step is run.
  EXPECT_EQ(lc->attachedRigidbody(), added);
  steps(10);
  EXPECT_LT(lone->position().y, 10.f);
  // Switching the body off leaves the collider standing on its own again.
  float y = lone->position().y;
  added->setEnabled(false);
  EXPECT_EQ(lc->attachedRigidbody(), nullptr);
  steps(5);
  EXPECT_FLOAT_EQ(lone->position().y, y);
  EXPECT_EQ(physics->overlapPoint({20.f, y}), lc);
}

TEST_F(Bodies, ScaleSizesAndNegativeScaleMirrorsColliders) {
  engine::SceneObject* o = make("Walker", 0, 0);
  o->setLocalScale({2.f, 1.f, 1.f});
  auto* b = box(o, {1, 1});
  b->offset = {1.f, 0.f};
  auto* rb = body(o);
  rb->gravityScale = 0.f;
  on(o);
  // Scaled by 2, the offset becomes 2 and the half width 1, so the box covers x from 1 to 3: 2.8
  // is inside and 0.8 is not.
  EXPECT_EQ(physics->overlapPoint({2.8f, 0.f}), b);  // offset and width both doubled
  EXPECT_EQ(physics->overlapPoint({0.8f, 0.f}), nullptr);
  o->setLocalScale({-2.f, 1.f, 1.f});
  steps(1);
  // With a scale of -2 the offset is mirrored as well, and the box covers x from -3 to -1.
  EXPECT_EQ(physics->overlapPoint({-2.8f, 0.f}), b);
  EXPECT_EQ(physics->overlapPoint({2.8f, 0.f}), nullptr);
  engine::SceneObject* ball = make("Ball", 10, 0);
  ball->setLocalScale({1.f, -3.f, 1.f});
  auto* circle = ball->addComponent<engine::CircleCollider2D>();
  circle->radius = 0.5f;
  on(ball);
  // The sign of the scale is dropped: 0.5 * 3 = 1.5, which takes in a point 1.4 above the centre.
  EXPECT_EQ(physics->overlapPoint({10.f, 1.4f}), circle);  // the larger axis scales the radius
}

TEST_F(Bodies, LayerMatrixDecidesWhatCollides) {
  ground();
  engine::SceneObject* solid = make("Solid", 0, 2);
  box(solid, {1, 1});
  body(solid);
  on(solid);
  engine::SceneObject* ghost = make("Ghost", 5, 2);
  ghost->layer = world.project.layerIndex("Ghost");
  box(ghost, {1, 1});
  body(ghost);
  on(ghost);
  steps(100);
  // The solid box rests with its centre half its height above the ground, while the one on the
  // other layer falls through it.
  EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
  EXPECT_LT(ghost->position().y, -5.f);
}

TEST_F(Bodies, TriggerFlagAtRunTimeLetsARestingBodyFall) {
  ground();
  engine::SceneObject* o = make("Crate", 0, 1);
  auto* b = box(o, {1, 1});
  body(o);
  on(o);
  steps(60);
  EXPECT_NEAR(o->position().y, 0.5f, 0.05f);
  // Box2D puts a body to sleep after a short time at rest, and after 60 steps this one may be
  // asleep. The switch to a trigger has to get it moving again, or it would hang where it was.
  b->setTrigger(true);
  steps(60);
  EXPECT_LT(o->position().y, -2.f);
}

TEST_F(Bodies, VelocitySurvivesSwitchingOffAndOn) {
  engine::SceneObject* o = make("Shot", 0, 0);
  box(o, {1, 1});
  auto* rb = body(o);
  rb->gravityScale = 0.f;
  on(o);
  rb->setVelocity({3.f, 0.f});
  steps(5);
  o->setActive(false);
  // An inactive object has no body in the simulation, so the velocity has to be kept outside it to
  // be there again after setActive(true).
  EXPECT_EQ(rb->body(), nullptr);
  rb->addForce({100.f, 0.f});  // out of play: ignored, not a crash
  o->setActive(true);
  EXPECT_FLOAT_EQ(rb->getVelocity().x, 3.f);
}

TEST_F(Bodies, BodiesAndCollidersLoadFromContent) {
  engine::ContentLibrary library{"/nonexistent"};
  // The scene text names components by type, so the types have to be registered before the scene
  // is loaded.
  world.types.add<engine::Rigidbody2D>();
  world.types.add<engine::BoxCollider2D>();
  library.addSceneText("S", R"J({"objects": [
    {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider2D", "fields": {"size": [40, 1]}}]},
    {"name": "Crate", "position": [0, 3, 0], "rotation": 0,
     "components": [{"type": "Rigidbody2D", "fields": {"mass": 3, "fixedRotation": true, "velocity": [1, 0]}},
                    {"type": "BoxCollider2D", "fields": {"size": [1, 1], "friction": 0}}]}]})J");
  auto contentService = world.provide<engine::ContentProvider>(library);
  ASSERT_TRUE(world.loadSceneNow("S"));
  auto* rb = world.findByName("Crate")->getComponent<engine::Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->getMass(), 3.f);
  EXPECT_FLOAT_EQ(rb->getVelocity().x, 1.f);
  steps(100);
  // The floor is one unit high and centred at -0.5, so its top is at 0 and the crate rests at 0.5.
  // Its sideways speed of 1 takes it about two units in 100 steps, well within the floor's 40.
  EXPECT_NEAR(world.findByName("Crate")->position().y, 0.5f, 0.05f);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(Bodies, PhysicsSettingsOutsideTheirRangeAreContentErrors) {
  world.types.add<engine::Rigidbody2D>();
  world.types.add<engine::BoxCollider2D>();
  struct Case {
    const char* component;
    const char* fields;
    const char* says;
  };
  // The first two cases fail at different points: 1e-40 can be held by a float but lies below the
  // allowed range, while 1e39 is beyond the largest float, about 3.4e38. In the velocity case 3e38
  // still fits, so the error names element 1, counted from zero.
  for (const Case& c : {
           Case{"Rigidbody2D", R"("mass": 1e-40)", "field 'mass': expected a number from 1e-06 to 1e+09"},
           Case{"Rigidbody2D", R"("mass": 1e39)", "field 'mass': number 1e+39 is out of range"},
           Case{"Rigidbody2D", R"("gravityScale": 1e30)", "field 'gravityScale': expected a number from"},
           Case{"Rigidbody2D", R"("velocity": [3e38, 1e39])", "field 'velocity': element 1: number 1e+39"},
           Case{"Rigidbody2D", R"("linearDrag": -1)", "field 'linearDrag': expected a number from 0"},
           Case{"BoxCollider2D", R"("density": 1e20)", "field 'density': expected a number from 0"},
       }) {
    SCOPED_TRACE(c.fields);
    engine::ContentLibrary library{"/nonexistent"};
    library.addSceneText("S", std::string(R"J({"objects": [{"name": "Crate", "components": [{"type": ")J") +
                                  c.component + R"J(", "fields": {)J" + c.fields + "}}]}]}");
    auto contentService = world.provide<engine::ContentProvider>(library);
    // Without this, a message left by an earlier case could satisfy the check below.
    world.log.clear();
    EXPECT_FALSE(world.loadSceneNow("S"));
    EXPECT_TRUE(world.log.contains(c.says)) << world.log.lines().back().text;
  }
}

// Box2D stops the process on a number that is not finite: every way in refuses one, with one
// error line, and the body carries on as it was.
TEST_F(Bodies, ValuesThePhysicsCannotHoldAreRefusedAndTheBodyKeepsItsState) {
  ground();
  // The lambdas in the table capture these two by reference, so each call acts on the crate made
  // in its own turn of the loop.
  engine::SceneObject* o = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* says;
  };
  // 3e38 is still a finite float, so a check for infinity and NaN alone would let it through.
  const float huge = 3e38f, nan = std::nanf("");
  for (const Case& c : {
           Case{"velocity",
                [&] {
                  rb->setVelocity({huge, 0.f});
                },
                "velocity 3e+38 refused"},
           Case{"velocity NaN",
                [&] {
                  rb->setVelocity({0.f, nan});
                },
                "velocity nan refused"},
           Case{"angular", [&] { rb->setAngularVelocity(INFINITY); }, "angular velocity inf refused"},
           Case{"force",
                [&] {
                  rb->addForce({0.f, huge});
                },
                "force 3e+38 refused"},
           Case{"impulse",
                [&] {
                  rb->addForce({-huge, 0.f}, ForceMode2D::Impulse);
                },
                "impulse -3e+38 refused"},
           Case{"torque", [&] { rb->addTorque(nan); }, "torque nan refused"},
           Case{"gravity scale", [&] { rb->setGravityScale(huge); }, "gravity scale 3e+38 refused"},
           Case{"mass", [&] { rb->setMass(1e-40f); }, "as the mass; refused"},
           Case{"mass by field",
                [&] {
                  rb->mass = huge;
                  // Writing the field goes past setMass, so the value is not checked until
                  // refreshMass takes it up.
                  physics->refreshMass(*rb);
                },
                "mass 3e+38 refused"},
           Case{"position",
                [&] {
                  o->setPosition({INFINITY, 0.f, 0.f});
                },
                "position inf refused"},
           Case{"scale",
                [&] {
                  // The box is one unit wide, so this scale would put its edge about 5e29 from the
                  // body.
                  o->setLocalScale({1e30f, 1.f, 1.f});
                },
                "its outline reaches past 1e5"},
           Case{"gravity",
                [&] {
                  physics->setGravity({0.f, nan});
                },
                "gravity (0, nan) refused"},
       }) {
    SCOPED_TRACE(c.name);
    // Each crate starts at the same spot, so the one from the case before has to go first.
    if (o) world.destroy(o);
    o = make("Crate", 0.f, 3.f);
    box(o, {1.f, 1.f});
    rb = body(o);
    on(o);
    steps(1);
    // Read before the bad value goes in, so the last check can tell whether the mass was touched.
    const float mass = rb->getMass();
    world.log.clear();
    c.call();
    // Several steps, because a bad value that stays on the object must be reported once and not
    // again at each step.
    steps(3);
    EXPECT_EQ(world.log.errorCount(), 1u) << (world.log.lines().empty() ? "" : world.log.lines().back().text);
    EXPECT_TRUE(world.log.contains(c.says)) << (world.log.lines().empty() ? "" : world.log.lines().front().text);
    const glm::vec2 p = rb->position(), v = rb->getVelocity();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_LT(std::fabs(p.x), 10.f);
    EXPECT_FLOAT_EQ(rb->getMass(), mass);
  }
}

// Re-parenting moves the object in the world unless it keeps its world placement; either way
// the body goes where the object is, and the colliders below it go with the nearest body.
struct ReparentCase {
  const char* name;
  bool keepWorld;
  bool toRoot;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReparentCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.name; }
class Reparenting : public PhysicsFixture, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparenting, BodyFollowsItsObject) {
  const ReparentCase& k = GetParam();
  engine::SceneObject* from = make("From", 0.f, 0.f);
  engine::SceneObject* to = make("To", 10.f, 4.f);
  // One more change on the old parent than on the new one, so that version sums along the
  // chain come out equal before and after the move.
  from->setPosition({0.f, 0.f, 0.f});
  on(from);
  on(to);
  engine::SceneObject* o = make("Box", 2.f, 1.f, from);
  box(o, {1, 1});
  auto* rb = body(o, RigidbodyType2D::Kinematic);
  on(o);
  steps(1);
  o->setParent(k.toRoot ? nullptr : to, k.keepWorld);
  // Read right after the move, so the body is compared with where its object went. For KeepLocal
  // the offset (2, 1) under the parent at (10, 4) gives (12, 5).
  glm::vec3 expected = o->position();
  steps(3);
  EXPECT_FLOAT_EQ(rb->position().x, expected.x);
  EXPECT_FLOAT_EQ(rb->position().y, expected.y);
  EXPECT_FLOAT_EQ(o->position().x, expected.x);
  EXPECT_FLOAT_EQ(o->position().y, expected.y);
  EXPECT_EQ(physics->overlapPoint(glm::vec2(expected)), o->getComponent<engine::Collider2D>());
}

INSTANTIATE_TEST_SUITE_P(Cases, Reparenting,
                         ::testing::Values(ReparentCase{"KeepWorld", true, false},
                                           ReparentCase{"KeepLocal", false, false},
                                           ReparentCase{"KeepLocalToRoot", false, true},
                                           ReparentCase{"KeepWorldToRoot", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, ReparentedParentMovesTheBodyBelowIt) {
  engine::SceneObject* from = make("From", 0.f, 0.f);
  // Setting the position it already has still counts as a change, which evens out the version sums
  // as in the test above.
  from->setPosition({0.f, 0.f, 0.f});
  engine::SceneObject* to = make("To", 10.f, 4.f);
  engine::SceneObject* mid = make("Mid", 1.f, 0.f, from);
  on(from);
  on(to);
  on(mid);
  engine::SceneObject* o = make("Box", 2.f, 1.f, mid);
  box(o, {1, 1});
  auto* rb = body(o, RigidbodyType2D::Kinematic);
  on(o);
  steps(1);
  mid->setParent(to, false);
  steps(1);
  EXPECT_FLOAT_EQ(rb->position().x, o->position().x);
  EXPECT_FLOAT_EQ(rb->position().y, o->position().y);
  // make() takes world positions, so the box lies at (1, 1) relative to its parent. That parent
  // keeps its own local (1, 0) and lands at (11, 4), which puts the box at (12, 5).
  EXPECT_FLOAT_EQ(o->position().x, 12.f);
  EXPECT_FLOAT_EQ(o->position().y, 5.f);
}

TEST_F(Bodies, ReparentedColliderJoinsTheBodyItNowBelongsTo) {
  engine::SceneObject* a = make("A", 0.f, 0.f);
  // The two bodies move along different axes, so the path of the part tells which one carries it.
  body(a, RigidbodyType2D::Kinematic)->velocity = {1.f, 0.f};
  on(a);
  engine::SceneObject* b = make("B", 20.f, 0.f);
  body(b, RigidbodyType2D::Kinematic)->velocity = {0.f, 1.f};
  on(b);
  engine::SceneObject* part = make("Part", 0.f, 0.f, a);
  auto* c = box(part, {1, 1});
  on(part);
  ASSERT_EQ(c->attachedRigidbody(), a->getComponent<engine::Rigidbody2D>());
  part->setParent(b, false);  // now at (20, 0), riding on B
  steps(50);
  EXPECT_EQ(c->attachedRigidbody(), b->getComponent<engine::Rigidbody2D>());
  // Fifty steps on the second body add one unit in y and nothing in x. Any pull left from the
  // first body would show up in x.
  EXPECT_NEAR(part->position().x, 20.f, 1e-4f);
  EXPECT_NEAR(part->position().y, 1.f, 1e-3f);
  EXPECT_EQ(physics->overlapPoint(glm::vec2(part->position())), c);
  // Out from under any body: it stands on its own where it is.
  part->setParent(nullptr, true);
  steps(5);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  // Taken after some steps on its own, so the exact comparison below catches even a slight drift.
  glm::vec3 p = part->position();
  steps(5);
  EXPECT_EQ(part->position(), p);
  EXPECT_EQ(physics->overlapPoint(glm::vec2(p)), c);
}

/*
 * Checks when two 3D colliders report a contact to each other, and with what point and normal. A
 * still box and a sphere carrying a kinematic body are placed overlapping by hand, one fixed step
 * is run, and the recording component on both objects then shows what each side heard. Positions,
 * activation and destruction are changed between steps, since the step is where contacts are found
 * and delivered. Logs belong to their objects, so tests that destroy them read the logs first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/KinematicBody3D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/SphereCollider3D.h"

namespace {

// Records the 3D contacts its object receives.
class ContactLog3D : public engine::Component {
 public:
  std::vector<engine::Contact3D> contacts;
  // Switches its own object off on a contact (as a pooled bullet does).
  bool switchOffOnContact = false;
  void onContact3D(const engine::Contact3D& c) override {
    contacts.push_back(c);
    // Switching off happens inside the callback, in the middle of delivery, which is what the
    // two-box case below exercises. The contact is stored first, so it is counted.
    if (switchOffOnContact) object().setActive(false);
  }
  static void describe(engine::TypeInfo<ContactLog3D>& t) { t.name("ContactLog3D"); }
};

class Contacts3D : public ::testing::Test {
 protected:
  Contacts3D() {
    world.log.echo = false;
    world.project.layers = {"Default", "Enemies", "Projectiles", "Ground"};
    world.project.collides.assign(world.project.layers.size(), 0xffffffffu);
    const int shots = world.project.layerIndex("Projectiles");
    // Projectiles is index 2, so bit 2 of entry 2 is cleared and shots ignore one another. One
    // write is enough because the row and the column are the same layer.
    world.project.collides[shots] &= ~(1u << shots);
    physics = std::make_unique<engine::PhysicsWorld3D>(world);
  }

  engine::SceneObject* make(const std::string& name, glm::vec3 at, const std::string& layer = "Default") {
    engine::SceneObject* o = world.createObject(name);
    o->setActive(false);
    o->setPosition(at);
    o->layer = world.project.layerIndex(layer);
    return o;
  }
  // A still box of `size` with a contact log.
  ContactLog3D* wall(const std::string& name, glm::vec3 at, glm::vec3 size, const std::string& layer = "Default") {
    // No KinematicBody3D is added, so two walls do not report each other; a contact needs a shot
    // or another moving body.
    engine::SceneObject* o = make(name, at, layer);
    o->addComponent<engine::BoxCollider3D>()->size = size;
    auto* log = o->addComponent<ContactLog3D>();
    o->setActive(true);
    return log;
  }
  // A moving sphere (a bullet) with a contact log.
  ContactLog3D* shot(const std::string& name, glm::vec3 at, float radius = 0.1f,
                     const std::string& layer = "Projectiles") {
    engine::SceneObject* o = make(name, at, layer);
    o->addComponent<engine::KinematicBody3D>();
    o->addComponent<engine::SphereCollider3D>()->radius = radius;
    auto* log = o->addComponent<ContactLog3D>();
    o->setActive(true);
    return log;
  }
  void step() { world.runFrame(world.time.fixedDeltaTime); }

  engine::World world;
  // Declared after world so it goes first at teardown; one test also resets it early to leave the
  // world without a simulation.
  std::unique_ptr<engine::PhysicsWorld3D> physics;
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 0.02f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Contacts3D, FirstContactPointAndNormalReachBothSides) {
  // A bullet just inside each face of a unit box: its normal points out of that face, the
  // point lies on the face; the box hears the opposite normal and the point on the bullet.
  struct Case {
    glm::vec3 at, normal, pointOnBox;
  };
  // The bullet's radius is 0.1, so at x = 0.55 it reaches in to 0.45, which is 0.05 past the face
  // at 0.5. The box hears the point 0.45 and the bullet 0.5; the tolerance of 0.02 is small enough
  // to tell them apart.
  const Case cases[] = {{{0.55f, 0.f, 0.f}, {1, 0, 0}, {0.5f, 0, 0}},
                        {{-0.55f, 0.f, 0.f}, {-1, 0, 0}, {-0.5f, 0, 0}},
                        {{0.f, 0.55f, 0.f}, {0, 1, 0}, {0, 0.5f, 0}},
                        {{0.f, 0.f, -0.55f}, {0, 0, -1}, {0, 0, -0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bullet at " << c.at.x << "," << c.at.y << "," << c.at.z);
    ContactLog3D* box = wall("Box", {0, 0, 0}, glm::vec3(1.f), "Enemies");
    box->object().tag = "Enemy";
    ContactLog3D* bullet = shot("Bullet", c.at);
    step();
    ASSERT_EQ(bullet->contacts.size(), 1u);
    EXPECT_EQ(bullet->contacts[0].otherObject, &box->object());
    EXPECT_EQ(bullet->contacts[0].otherTag, "Enemy");
    expectNear(bullet->contacts[0].normal, c.normal);
    expectNear(bullet->contacts[0].point, c.pointOnBox);
    ASSERT_EQ(box->contacts.size(), 1u);
    EXPECT_EQ(box->contacts[0].otherObject, &bullet->object());
    expectNear(box->contacts[0].normal, -c.normal);
    expectNear(box->contacts[0].point, c.at - c.normal * 0.1f);
    world.destroy(&box->object());
    world.destroy(&bullet->object());
    // Lets the world finish the destruction, so that the next case starts with no leftover box or
    // bullet at the same place.
    step();
  }
}

TEST_F(Contacts3D, AContactIsReportedWhenItBeginsAndAgainAfterASwitchOff) {
  ContactLog3D* box = wall("Box", {0, 0, 0}, glm::vec3(1.f));
  ContactLog3D* bullet = shot("Bullet", {0.55f, 0, 0});
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(bullet->contacts.size(), 1u) << "a lasting contact is one event";
  // Off and on again at the very same place: a new contact.
  bullet->object().setActive(false);
  // This step runs without the bullet, so the pair is absent for one step and its return counts as
  // a beginning.
  step();
  bullet->object().setActive(true);
  step();
  EXPECT_EQ(bullet->contacts.size(), 2u);
  // Moved away and back: a new contact.
  bullet->object().setPosition({3, 0, 0});
  step();
  bullet->object().setPosition({0.55f, 0, 0});
  step();
  EXPECT_EQ(bullet->contacts.size(), 3u);
  EXPECT_EQ(box->contacts.size(), 3u);
}

TEST_F(Contacts3D, CollidersFollowTheirObjects) {
  ContactLog3D* box = wall("Box", {10, 0, 0}, glm::vec3(1.f));
  ContactLog3D* bullet = shot("Bullet", {0, 0, 0});
  step();
  EXPECT_TRUE(bullet->contacts.empty());
  // Now spans x from -0.2 to 0.8, covering the bullet at the origin. The bullet's body stays put;
  // only the box moves, and that is enough for a contact.
  box->object().setPosition({0.3f, 0, 0});  // the still collider walks onto the bullet
  step();
  ASSERT_EQ(bullet->contacts.size(), 1u);
  // Scale follows too: a box scaled 4x reaches a bullet 1.5 away.
  engine::SceneObject& far = *world.createObject("Far");
  far.setActive(false);
  far.setPosition({0, 20, 0});
  far.setLocalScale(glm::vec3(4.f));
  far.addComponent<engine::BoxCollider3D>();
  far.setActive(true);
  ContactLog3D* near = shot("Near", {1.5f, 20, 0});
  step();
  EXPECT_EQ(near->contacts.size(), 1u);
}

TEST_F(Contacts3D, OnlyPairsWithAMovingBodyOnCollidingLayersMeetAndTriggersArePassed) {
  struct Case {
    const char* what;
    bool kinematic, trigger;
    const char* bulletLayer;
    const char* boxLayer;
    bool contact;
  };
  const Case cases[] = {{"moving against still", true, false, "Projectiles", "Enemies", true},
                        {"two still colliders", false, false, "Projectiles", "Enemies", false},
                        {"through a trigger", true, true, "Projectiles", "Enemies", false},
                        {"layers that ignore each other", true, false, "Projectiles", "Projectiles", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContactLog3D* box = wall("Box", {0, 0, 0}, glm::vec3(1.f), c.boxLayer);
    // wall has already switched the box on, so this changes a live collider to a trigger before
    // the first step.
    box->object().getComponent<engine::BoxCollider3D>()->setTrigger(c.trigger);
    engine::SceneObject* b = make("Bullet", {0.5f, 0, 0}, c.bulletLayer);
    if (c.kinematic) b->addComponent<engine::KinematicBody3D>();
    b->addComponent<engine::SphereCollider3D>()->radius = 0.1f;
    auto* log = b->addComponent<ContactLog3D>();
    b->setActive(true);
    step();
    EXPECT_EQ(log->contacts.size(), c.contact ? 1u : 0u);
    EXPECT_EQ(box->contacts.size(), c.contact ? 1u : 0u);
    world.destroy(&box->object());
    world.destroy(b);
    step();
  }
}

TEST_F(Contacts3D, SwitchedOffOrDestroyedCollidersMeetNothing) {
  ContactLog3D* box = wall("Box", {0, 0, 0}, glm::vec3(1.f));
  box->object().setActive(false);
  ContactLog3D* bullet = shot("Bullet", {0.5f, 0, 0});
  step();
  EXPECT_TRUE(bullet->contacts.empty());
  world.destroy(&box->object());
  step();
  EXPECT_EQ(physics->colliderCount(), 1u);
  // Two boxes touch the same bullet in one step: once it switches itself off on the first
  // contact, it hears no more, while the second box still hears of the bullet.
  ContactLog3D* left = wall("Left", {-0.5f, 5, 0}, glm::vec3(1.f));
  ContactLog3D* right = wall("Right", {0.5f, 5, 0}, glm::vec3(1.f));
  bullet->switchOffOnContact = true;
  bullet->object().setPosition({0, 5, 0});
  step();
  EXPECT_EQ(bullet->contacts.size(), 1u);
  // Summed because which box is handled first does not matter here.
  EXPECT_EQ(left->contacts.size() + right->contacts.size(), 2u);
}

TEST_F(Contacts3D, AColliderWithoutA3DWorldSaysSoOnce) {
  // Removed before the object is made, so the collider finds no simulation on activation. Two
  // activations follow, and the message may appear once.
  physics.reset();
  engine::SceneObject* o = make("Lonely", {0, 0, 0});
  o->addComponent<engine::BoxCollider3D>();
  o->setActive(true);
  o->setActive(false);
  o->setActive(true);
  int errors = 0;
  for (const auto& line : world.log.lines()) errors += line.text.find("no 3D physics") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

}  // namespace

#include "PhysicsFixture.h"

using Events = PhysicsFixture;

TEST_F(Events, TriggerEntryAndExitReachBothObjectsWithTheOther) {
  engine::SceneObject* region = make("Region", 0, 0);
  region->tag = "ground";
  auto* regionBox = box(region, {2, 2}, true);
  auto* regionLog = region->addComponent<ContactLog>();
  on(region);
  engine::SceneObject* mover = make("Mover", -5, 0);
  mover->tag = "Player";
  auto* moverBox = box(mover, {0.5f, 0.5f});
  auto* rb = body(mover);
  rb->gravityScale = 0.f;
  rb->velocity = {10.f, 0.f};
  auto* moverLog = mover->addComponent<ContactLog>();
  on(mover);
  steps(100);  // crosses the region once
  ASSERT_EQ(regionLog->entries.size(), 2u);
  EXPECT_EQ(regionLog->entries[0].kind, "enter");
  EXPECT_EQ(regionLog->entries[0].other, "Mover");
  EXPECT_EQ(regionLog->entries[0].otherTag, "Player");
  EXPECT_EQ(regionLog->entries[0].otherCollider, moverBox);
  EXPECT_EQ(regionLog->entries[1].kind, "exit");
  ASSERT_EQ(moverLog->entries.size(), 2u);
  EXPECT_EQ(moverLog->entries[0].otherTag, "ground");
  EXPECT_EQ(moverLog->entries[0].otherCollider, regionBox);
}

TEST_F(Events, SolidContactIsACollisionForBothOnce) {
  engine::SceneObject* g = ground();
  g->tag = "ground";
  auto* groundLog = g->addComponent<ContactLog>();
  engine::SceneObject* crate = make("Crate", 0, 2);
  crate->tag = "Enemy";
  box(crate, {1, 1});
  body(crate);
  auto* crateLog = crate->addComponent<ContactLog>();
  on(crate);
  steps(100);  // lands and rests
  EXPECT_EQ(groundLog->count("collision"), 1);
  EXPECT_EQ(groundLog->entries[0].otherTag, "Enemy");
  EXPECT_EQ(crateLog->count("collision"), 1);
  EXPECT_EQ(crateLog->entries[0].otherTag, "ground");
  EXPECT_EQ(crateLog->count("enter"), 0);
}

TEST_F(Events, ChildColliderEventsAlsoReachTheBodyObject) {
  engine::SceneObject* region = make("Region", 0, 0);
  box(region, {2, 2}, true);
  on(region);
  engine::SceneObject* hero = make("Hero", 0, 5);
  body(hero);
  auto* heroLog = hero->addComponent<ContactLog>();
  engine::SceneObject* feet = make("Feet", 0, 5, hero);
  box(feet, {0.5f, 0.5f});
  auto* feetLog = feet->addComponent<ContactLog>();
  on(hero);
  on(feet);
  steps(60);
  EXPECT_EQ(heroLog->count("enter"), 1);
  EXPECT_EQ(feetLog->count("enter"), 1);
}

TEST_F(Events, NoEventsForAnObjectDestroyedEarlierInTheSameStep) {
  // Two shots enter a kill region in the same step; the region destroys each one it hears of.
  engine::SceneObject* region = make("Region", 0, 0);
  box(region, {4, 4}, true);
  auto* regionLog = region->addComponent<ContactLog>();
  regionLog->onEnter = [&](const engine::Contact2D& c) { world.destroy(c.otherObject); };
  on(region);
  // The shots are freed by the end of the step, so they count what they hear here.
  int shotEntries = 0;
  for (float x : {-3.f, 3.f}) {
    engine::SceneObject* s = make("Shot", x, 0);
    box(s, {0.5f, 0.5f});
    auto* rb = body(s);
    rb->gravityScale = 0.f;
    rb->velocity = {x < 0 ? 20.f : -20.f, 0.f};
    s->addComponent<ContactLog>()->onEnter = [&](const engine::Contact2D&) { ++shotEntries; };
    on(s);
  }
  // Run one step at a time until the region has heard of both.
  for (int i = 0; i < 20 && regionLog->count("enter") < 2; ++i) {
    world.runFrame(world.time.fixedDeltaTime);
  }
  EXPECT_EQ(regionLog->count("enter"), 2);
  // The region's side of each pair came first (it was registered first) and destroyed the shot.
  EXPECT_EQ(shotEntries, 0);
  EXPECT_EQ(world.findByName("Shot"), nullptr);
  // Destroying them sends no exit to the region about objects that are gone.
  steps(2);
  EXPECT_EQ(regionLog->count("exit"), 0);
}

TEST_F(Events, AnObjectDestroyedByItsFirstEntryIsHeardOfOnce) {
  // A hero with two colliders (on itself, or one on a child) enters a kill region in one step;
  // the region destroys the hero on the first entry and hears nothing of its second collider.
  for (bool secondOnChild : {false, true}) {
    engine::SceneObject* region = make("Region", 0, 0);
    box(region, {4, 4}, true);
    auto* regionLog = region->addComponent<ContactLog>();
    engine::SceneObject* hero = make("Hero", 0, 0);
    regionLog->onEnter = [&](const engine::Contact2D&) { world.destroy(hero); };
    on(region);
    box(hero, {0.5f, 0.5f});
    body(hero)->gravityScale = 0.f;
    engine::SceneObject* feet = secondOnChild ? on(make("Feet", 0, 0, hero)) : hero;
    box(feet, {0.3f, 0.3f});
    on(hero);
    steps(1);
    EXPECT_EQ(regionLog->count("enter"), 1) << "second collider on a child: " << secondOnChild;
    EXPECT_EQ(world.findByName("Hero"), nullptr);
    world.destroy(region);
    steps(1);
  }
}

TEST_F(Events, SwitchingAColliderOffIsAnExitForTheOtherSide) {
  engine::SceneObject* region = make("Region", 0, 0);
  box(region, {4, 4}, true);
  auto* regionLog = region->addComponent<ContactLog>();
  on(region);
  engine::SceneObject* hero = make("Hero", 0, 0);
  box(hero, {0.5f, 0.5f});
  body(hero)->gravityScale = 0.f;
  on(hero);
  steps(2);
  ASSERT_EQ(regionLog->count("enter"), 1);
  hero->setActive(false);
  steps(1);
  EXPECT_EQ(regionLog->count("exit"), 1);
}

TEST_F(Events, MirroringABodyKeepsItsContactsInProgress) {
  engine::SceneObject* region = make("Region", 0, 0);
  box(region, {10, 10}, true);
  auto* regionLog = region->addComponent<ContactLog>();
  on(region);
  engine::SceneObject* walker = make("Walker", 0, 0);
  box(walker, {1, 1})->offset = {0.2f, 0.f};
  body(walker)->gravityScale = 0.f;
  on(walker);
  steps(2);
  for (int i = 0; i < 4; ++i) {
    glm::vec3 s = walker->localScale();
    walker->setLocalScale({-s.x, s.y, s.z});
    steps(1);
  }
  EXPECT_EQ(regionLog->count("enter"), 1);
  EXPECT_EQ(regionLog->count("exit"), 0);
}

TEST_F(Events, HandlerFailureIsLoggedAndOthersStillHear) {
  engine::SceneObject* region = make("Region", 0, 0);
  box(region, {4, 4}, true);
  auto* failing = region->addComponent<ContactLog>();
  failing->onEnter = [](const engine::Contact2D&) { throw engine::MissingContent("no explosion template"); };
  auto* second = region->addComponent<ContactLog>();
  on(region);
  engine::SceneObject* hero = make("Hero", 0, 0);
  box(hero, {0.5f, 0.5f});
  body(hero)->gravityScale = 0.f;
  on(hero);
  steps(2);
  EXPECT_EQ(second->count("enter"), 1);
  EXPECT_TRUE(world.log.contains("no explosion template"));
}

// Moving platforms and carried pickups are kinematic: they still enter and leave triggers that
// stand still or move themselves, as a dynamic body would.
struct StillPairCase {
  const char* name;
  bool moverIsTrigger;
  bool regionHasKinematicBody;
};
void PrintTo(const StillPairCase& c, std::ostream* os) { *os << c.name; }
class KinematicTriggers : public PhysicsFixture, public ::testing::WithParamInterface<StillPairCase> {};

TEST_P(KinematicTriggers, EnterAndExitOnce) {
  const StillPairCase& k = GetParam();
  engine::SceneObject* region = make("Region", 0, 0);
  box(region, {2, 2}, !k.moverIsTrigger);
  if (k.regionHasKinematicBody) body(region, engine::RigidbodyType2D::Kinematic);
  auto* regionLog = region->addComponent<ContactLog>();
  on(region);
  engine::SceneObject* mover = make("Mover", -5, 0);
  box(mover, {0.5f, 0.5f}, k.moverIsTrigger);
  body(mover, engine::RigidbodyType2D::Kinematic)->velocity = {10.f, 0.f};
  auto* moverLog = mover->addComponent<ContactLog>();
  on(mover);
  steps(25);  // halfway through: x = 0
  ASSERT_EQ(regionLog->entries.size(), 1u);
  EXPECT_EQ(regionLog->entries[0].kind, "enter");
  EXPECT_EQ(regionLog->entries[0].other, "Mover");
  ASSERT_EQ(moverLog->entries.size(), 1u);
  EXPECT_EQ(moverLog->entries[0].kind, "enter");
  EXPECT_EQ(moverLog->entries[0].other, "Region");
  steps(75);
  ASSERT_EQ(regionLog->entries.size(), 2u);
  EXPECT_EQ(regionLog->entries[1].kind, "exit");
  ASSERT_EQ(moverLog->entries.size(), 2u);
  EXPECT_EQ(moverLog->entries[1].kind, "exit");
}

INSTANTIATE_TEST_SUITE_P(Cases, KinematicTriggers,
                         ::testing::Values(StillPairCase{"ThroughStaticTrigger", false, false},
                                           StillPairCase{"TriggerThroughStaticSolid", true, false},
                                           StillPairCase{"ThroughKinematicTrigger", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Events, KinematicTriggerPairsFollowLayersSwitchingOffAndDestruction) {
  engine::SceneObject* region = make("Region", 0, 0);
  box(region, {2, 2}, true);
  auto* regionLog = region->addComponent<ContactLog>();
  on(region);
  // Ghost does not meet Ground: no events at all.
  engine::SceneObject* ghost = make("Ghost", 0, 0);
  ghost->layer = world.project.layerIndex("Ghost");
  region->layer = world.project.layerIndex("Ground");
  box(ghost, {0.5f, 0.5f});
  body(ghost, engine::RigidbodyType2D::Kinematic);
  on(ghost);
  // Two carriers inside from the start.
  engine::SceneObject* first = make("First", 0.5f, 0);
  box(first, {0.5f, 0.5f});
  body(first, engine::RigidbodyType2D::Kinematic);
  on(first);
  engine::SceneObject* second = make("Second", -0.5f, 0);
  box(second, {0.5f, 0.5f});
  body(second, engine::RigidbodyType2D::Kinematic);
  on(second);
  steps(1);
  ASSERT_EQ(regionLog->entries.size(), 2u);
  EXPECT_EQ(regionLog->entries[0].other, "First");  // registration order
  EXPECT_EQ(regionLog->entries[1].other, "Second");
  // Switching one off is an exit for the region; destroying the other tells nothing more.
  first->setActive(false);
  steps(1);
  ASSERT_EQ(regionLog->entries.size(), 3u);
  EXPECT_EQ(regionLog->entries[2].kind, "exit");
  EXPECT_EQ(regionLog->entries[2].other, "First");
  world.destroy(second);
  steps(2);
  first->setActive(true);
  steps(1);
  ASSERT_EQ(regionLog->entries.size(), 4u);
  EXPECT_EQ(regionLog->entries[3].kind, "enter");
  EXPECT_EQ(regionLog->entries[3].other, "First");
  EXPECT_EQ(world.log.errorCount(), 0);
}

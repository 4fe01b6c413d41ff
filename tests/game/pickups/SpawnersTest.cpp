/*
 * Checks when spawners place an order, how long it takes and which template arrives. A test makes
 * the hero with a chosen health, prepares a spawner that is still switched off, turns it on and
 * runs game time past the delivery. The armed flags H and B show whether an order was taken, and
 * the objects named after the templates show what was delivered. Fields that the first order
 * depends on must be set before on().
 */
#include "PickupFixture.h"

#include <map>

#include "game/pickups/BombSpawner.h"
#include "game/pickups/HeartSpawner.h"
#include "game/pickups/PickupSpawner.h"

class Spawners : public PickupFixture {
 protected:
  Spawners() {
    // Each template is a bare object bearing its own name, so deliveries can be counted by name.
    // With no body they stay at the height where they were dropped.
    for (const char* name : {"First", "Second", "Third"})
      library.addTemplateText(name, std::string(R"J({"name": ")J") + name + "\"}");
  }
  template <class T>
  T* spawner(const std::string& name, std::vector<std::string> templates) {
    // The object is returned without being switched on, which leaves the caller time to set flags
    // and delivery times.
    engine::SceneObject* o = make(name, 0.f, 0.f);
    auto* s = o->addComponent<T>();
    for (const std::string& t : templates) s->pickups.push_back({t});
    s->dropRangeLeft = -3.f;
    s->dropRangeRight = 8.f;
    // Rounded, not cut off, since a float division such as 5.1 / 0.02 may land just below 255.
    return s;
  }
  // Frames of game time, in seconds (0.02 s each).
  void seconds(float s) { frames(static_cast<int>(std::lround(s / 0.02f))); }
  PlayerHealth* health = nullptr;
  void heroAt(float h) { health = heroWithHealth(0.f, 5.f, h)->getComponent<PlayerHealth>(); }
};

TEST_F(Spawners, AHeartIsOrderedAtOrBelowLowHealthAndDropsAfterItsDeliveryTime) {
  struct Case {
    float health;
    bool armed;
    bool orders;
  };
  // Exactly 30 still orders, 30.5 is too healthy, and 10 would qualify but the spawner is not
  // armed.
  for (const Case& c : {Case{30.f, true, true}, Case{30.5f, true, false}, Case{10.f, false, false}}) {
    SCOPED_TRACE(c.health);
    heroAt(c.health);
    auto* s = spawner<HeartSpawner>("HeartRespawner [1]", {"First", "Second"});
    s->H = c.armed;
    on(&s->object());
    frame();
    // Taking the order lowers H. An armed spawner that finds the hero too healthy keeps it up for
    // later.
    EXPECT_EQ(s->H, c.armed && !c.orders);
    // Nothing may come by about 6.9 s, and the heart must be there by about 7.1 s, which brackets
    // the delivery time.
    seconds(6.9f);
    EXPECT_TRUE(named("First").empty());
    seconds(0.2f);
    ASSERT_EQ(named("First").size(), c.orders ? 1u : 0u);
    EXPECT_TRUE(named("Second").empty());
    if (c.orders) {
      glm::vec3 at = named("First")[0]->position();
      EXPECT_GE(at.x, -3.f);
      EXPECT_LE(at.x, 8.f);
      EXPECT_EQ(at.y, 24.f);
      EXPECT_EQ(at.z, 1.f);
      // One order at a time: still unarmed, nothing more follows.
      seconds(8.f);
      EXPECT_EQ(named("First").size(), 1u);
    }
    for (auto* o : named("First")) world.destroy(o);
    world.destroy(&s->object());
    world.destroy(&health->object());
    frame();
  }
}

TEST_F(Spawners, TheCrateFollowsTheHealthAtTheDrop) {
  struct Case {
    float health;
    std::map<std::string, int> expected;  // of 30 orders
  };
  for (const Case& c : {Case{65.f, {{"First", 30}}}, Case{100.f, {{"First", 30}}}, Case{30.f, {{"Second", 30}}}}) {
    SCOPED_TRACE(c.health);
    heroAt(c.health);
    auto* s = spawner<PickupSpawner>("pickupManager", {"First", "Second", "Third"});
    on(&s->object());
    // The spawner starts one order itself when switched on, so 29 more make the 30 expected.
    for (int i = 0; i < 29; ++i) s->startRoutine(s->DeliverPickup());
    seconds(5.1f);
    for (const char* name : {"First", "Second", "Third"}) {
      // A name that is not in the map is expected zero times.
      auto it = c.expected.find(name);
      EXPECT_EQ(static_cast<int>(named(name).size()), it == c.expected.end() ? 0 : it->second) << name;
      for (auto* o : named(name)) world.destroy(o);
    }
    world.destroy(&s->object());
    world.destroy(&health->object());
    frame();
  }
}

TEST_F(Spawners, BetweenTheThresholdsAnyCrateMayComeAndTooFewTemplatesAtLowHealthNothing) {
  heroAt(50.f);
  auto* s = spawner<PickupSpawner>("pickupManager", {"First", "Second", "Third"});
  on(&s->object());
  for (int i = 0; i < 59; ++i) s->startRoutine(s->DeliverPickup());
  seconds(5.1f);
  // Of 60 orders an even pick would give about 20 each, so asking for more than 5 leaves wide room
  // for chance.
  for (const char* name : {"First", "Second", "Third"}) EXPECT_GT(named(name).size(), 5u) << name;
  // With one template, an order at low health brings nothing.
  health->health = 20.f;
  auto* lone = spawner<PickupSpawner>("Lone", {"Third"});
  on(&lone->object());
  // Crates from the first part are still in the world, so the count is compared with this one and
  // not with zero.
  const std::size_t before = named("Third").size();
  seconds(5.1f);
  EXPECT_EQ(named("Third").size(), before);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(Spawners, TheBombCrateComesOnceAndOnlyIfTheHealthIsStillHigh) {
  struct Case {
    float atOrder, atDrop;
    bool delivers;
  };
  // 65 just qualifies both times, 70 places an order that the fall to 60 cancels, and 64 never
  // places one.
  for (const Case& c : {Case{65.f, 65.f, true}, Case{70.f, 60.f, false}, Case{64.f, 64.f, false}}) {
    SCOPED_TRACE(c.atOrder);
    heroAt(c.atOrder);
    auto* s = spawner<BombSpawner>("Bombs", {"First"});
    s->B = true;
    on(&s->object());
    frame();
    EXPECT_EQ(s->B, c.atOrder < 65.f);
    health->health = c.atDrop;
    seconds(5.1f);
    EXPECT_EQ(named("First").size(), c.delivers ? 1u : 0u);
    // The 64 case is left out because its spawner is still armed, and raising the health would
    // make it order.
    if (c.atOrder >= 65.f) {
      // Spent: no second order, whatever the health does.
      health->health = 100.f;
      seconds(6.f);
      EXPECT_EQ(named("First").size(), c.delivers ? 1u : 0u);
    }
    for (auto* o : named("First")) world.destroy(o);
    world.destroy(&s->object());
    world.destroy(&health->object());
    frame();
  }
}

TEST_F(Spawners, NothingIsOrderedOnceTheHeroIsGone) {
  heroAt(10.f);
  auto* hearts = spawner<HeartSpawner>("HeartRespawner [1]", {"First"});
  auto* bombs = spawner<BombSpawner>("Bombs", {"Second"});
  // Both entries are the same template, so whichever one was picked would show up under the one
  // name checked.
  auto* crates = spawner<PickupSpawner>("pickupManager", {"Third", "Third"});
  hearts->pickupDeliveryTime = 1.f;
  world.destroy(&health->object());
  frame();
  hearts->H = true;
  bombs->B = true;
  for (auto* o : {&hearts->object(), &bombs->object(), &crates->object()}) on(o);
  seconds(8.f);
  EXPECT_TRUE(hearts->H);
  EXPECT_TRUE(bombs->B);
  EXPECT_TRUE(named("First").empty());
  EXPECT_TRUE(named("Second").empty());
  EXPECT_TRUE(named("Third").empty());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

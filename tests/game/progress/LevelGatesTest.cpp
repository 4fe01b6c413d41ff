/*
 * Checks two kinds of switch that depend on stored preferences. The first opens lists of level
 * objects according to the current level, and decides that once. The second switches a weapon off
 * after a base time lengthened by bought upgrades, measured in game time. Preferences and fields
 * are set before an object is switched on, because its first frames read them. Frames last 0.02 s,
 * so expected times allow for one frame of rounding.
 */
#include "../GameFixture.h"

#include "engine/core/ContentCheck.h"
#include "game/progress/DeActiveWaitSentry.h"
#include "game/progress/DeActiveWaitSpace.h"
#include "game/progress/DeActiveWaitUAV.h"
#include "game/progress/DeActiveWaitWater.h"
#include "game/progress/LevelElementActivator.h"

class LevelGates : public GameFixture {
 protected:
  // One switched-off object per list, named after it.
  LevelElementActivator* gates() {
    engine::SceneObject* g = make("Gates", 0.f, 0.f);
    auto* a = g->addComponent<LevelElementActivator>();
    for (auto [name, list] : lists(*a)) {
      engine::SceneObject* o = world.createObject(name);
      // Starts switched off, so finding it active later proves that its list was opened.
      o->setActive(false);
      list->push_back(engine::Ref<engine::SceneObject>(o));
    }
    return a;
  }
  // Pairs each list with the name of its object. The order here is also the order of the names in
  // opened(), so the expected strings must follow it. The pointers lead into the component and die
  // with it.
  static std::vector<std::pair<std::string, LevelElementActivator::Objects*>> lists(LevelElementActivator& a) {
    return {
        {"One", &a.levelOneElements},       {"Three", &a.levelThreeElements},      {"Four", &a.levelFourElements},
        {"Five", &a.levelFiveElements},     {"Six", &a.levelSixElements},          {"Seven", &a.levelSevenElements},
        {"Eight", &a.levelEightElements},   {"Nine", &a.levelNineElements},        {"Eleven", &a.levelElevenElements},
        {"Twelve", &a.levelTwelveElements}, {"Thirteen", &a.levelThirteenElements}};
  }
  // The names of the lists switched on.
  std::string opened(LevelElementActivator& a) {
    std::string out;
    // Reads the last slot, which lets a test put an empty reference in front. Each list needs at
    // least one entry, as back() on an empty vector is undefined.
    for (auto [name, list] : lists(a))
      if (list->back()->activeSelf()) out += (out.empty() ? "" : " ") + name;
    return out;
  }
};

TEST_F(LevelGates, EachListOpensAtItsThresholdAndElevenNever) {
  struct Case {
    int level;
    const char* opened;
  };
  // List names and levels drift apart: level 2 adds nothing, "Six" is still shut at level 6 and
  // open at 7, and "Twelve" is there at 16. "Eleven" is missing from all rows, up to level 18.
  const Case cases[] = {
      {0, ""},
      {1, "One"},
      {2, "One"},
      {3, "One Three"},
      {4, "One Three Four"},
      {5, "One Three Four Five"},
      {6, "One Three Four Five"},
      {7, "One Three Four Five Six"},
      {8, "One Three Four Five Six Seven"},
      {10, "One Three Four Five Six Seven Eight"},
      {12, "One Three Four Five Six Seven Eight Nine"},
      {16, "One Three Four Five Six Seven Eight Nine Twelve"},
      {18, "One Three Four Five Six Seven Eight Nine Twelve Thirteen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    prefs.setInt("currentLevel", c.level);
    LevelElementActivator* a = gates();
    on(&a->object());
    frame();
    EXPECT_EQ(opened(*a), c.opened);
    // Decided once: a later level does not open more.
    prefs.setInt("currentLevel", 18);
    frames(2);
    EXPECT_EQ(opened(*a), c.opened);
    // Clears the world between cases; the frame after it completes the removal, so objects of the
    // same names do not pile up.
    world.forEachObject([&](engine::SceneObject& o) { world.destroy(&o); });
    frame();
  }
}

TEST_F(LevelGates, AnEmptySlotIsSkippedAndCheckWarnsAboutTheListNothingOpens) {
  prefs.setInt("currentLevel", 1);
  LevelElementActivator* a = gates();
  // Goes in front, so that the real object stays in the last slot, where opened() looks.
  a->levelOneElements.insert(a->levelOneElements.begin(), engine::Ref<engine::SceneObject>());
  engine::ContentCheck check("Game.json", {&a->object()});
  check.run();
  // A single warning means that the empty slot in the first list is not warned about.
  ASSERT_EQ(check.warnings().size(), 1u);
  EXPECT_NE(check.warnings()[0].find("levelElevenElements"), std::string::npos);
  on(&a->object());
  frame();
  EXPECT_EQ(opened(*a), "One");
  EXPECT_EQ(world.log.errorCount(), 0u);
  // With nothing in the list there is nothing left shut, and the warning must go.
  a->levelElevenElements.clear();
  engine::ContentCheck clean("Game.json", {&a->object()});
  clean.run();
  EXPECT_TRUE(clean.warnings().empty());
}

class LifetimeTimers : public GameFixture {
 protected:
  // Sets the base time before the object is switched on. The timer adds the upgrades into this
  // same field, so it later holds the total.
  template <class T>
  T* weapon(float base) {
    engine::SceneObject* o = make("Weapon", 0.f, 0.f);
    auto* t = o->addComponent<T>();
    t->DeActivetime = base;
    return t;
  }
  // Switches the object on and returns the game time from its first frame to the frame that
  // switched it off (-1: not within `limit` frames).
  double secondsOn(engine::SceneObject& o, int limit) {
    on(&o);
    frame();
    // Taken after the first frame, since that is where the wait begins. The frame that switched
    // the object on is not part of it.
    const double first = world.time.time;
    for (int i = 0; i < limit; ++i) {
      frame();
      if (!o.activeSelf()) return world.time.time - first;
    }
    return -1.0;
  }
};

TEST_F(LifetimeTimers, BaseTimePlusSixSecondsPerBoughtStep) {
  struct Case {
    const char* key;
    int steps;
    float base;
    float expected;
  };
  // Each step adds 6 s: a base of 10 with 3 steps gives 10 + 3 * 6 = 28. The check accepts up to
  // one frame, 0.02 s, beyond that.
  const Case cases[] = {{"SentryLevel", 0, 10.f, 10.f}, {"SentryLevel", 3, 10.f, 28.f}, {"WaterLevel", 0, 10.f, 10.f},
                        {"WaterLevel", 3, 10.f, 28.f},  {"WaterLevel", 2, 10.f, 22.f},  {"UAVLevel", 0, 4.f, 4.f},
                        {"UAVLevel", 3, 4.f, 22.f},     {"spaceLevel", 0, 7.f, 7.f},    {"spaceLevel", 3, 7.f, 25.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.steps));
    prefs.setInt(c.key, c.steps);
    UpgradedLifetime* timer = nullptr;
    const std::string key = c.key;
    if (key == "SentryLevel") timer = weapon<DeActiveWaitSentry>(c.base);
    if (key == "WaterLevel") timer = weapon<DeActiveWaitWater>(c.base);
    if (key == "UAVLevel") timer = weapon<DeActiveWaitUAV>(c.base);
    if (key == "spaceLevel") timer = weapon<DeActiveWaitSpace>(c.base);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->upgradeKey(), key);
    // Off in the first frame at or past the deadline.
    EXPECT_NEAR(secondsOn(timer->object(), 2000), c.expected + 0.01, 0.011);
    EXPECT_FLOAT_EQ(timer->DeActivetime, c.expected);
    world.destroy(&timer->object());
    // Takes the upgrade back so that it cannot leak into a later row.
    prefs.setInt(c.key, 0);
    frame();
  }
}

TEST_F(LifetimeTimers, PausedTimeHoldsTheWaitAndEachActivationCountsAfreshWithoutAddingAgain) {
  // One step on a base of 2 makes 8 s.
  prefs.setInt("WaterLevel", 1);
  auto* timer = weapon<DeActiveWaitWater>(2.f);
  on(&timer->object());
  frame();
  const double first = world.time.time;
  frames(100);  // 2 of 8 s
  // A thousand frames would be 20 s, well past the deadline, if stopped time counted.
  world.time.timeScale = 0.f;
  frames(1000);
  EXPECT_TRUE(timer->object().activeSelf());
  world.time.timeScale = 1.f;
  while (timer->object().activeSelf()) frame();
  EXPECT_NEAR(world.time.time - first, 8.01, 0.011);
  // Switched on again: 8 s from its first frame, not 14.
  EXPECT_NEAR(secondsOn(timer->object(), 1000), 8.01, 0.011);
  // Still 8 after two activations; adding the step again would have made it 14.
  EXPECT_FLOAT_EQ(timer->DeActivetime, 8.f);
}

TEST_F(LifetimeTimers, TheSentryTimerLogsOncePerActivationEvenWhilePaused) {
  auto* timer = weapon<DeActiveWaitSentry>(3.f);
  // Lines logged before this point belong to the set-up and are skipped in the count.
  const std::size_t before = world.log.lines().size();
  on(&timer->object());
  // Stopped right after switching on: fifty frames without progress must not repeat the line.
  world.time.timeScale = 0.f;
  frames(50);
  world.time.timeScale = 1.f;
  frames(200);
  on(&timer->object());
  frames(200);
  std::size_t lines = 0;
  // Adds 1 for each line that reads exactly "3", the base time with no steps bought.
  for (std::size_t i = before; i < world.log.lines().size(); ++i) lines += world.log.lines()[i].text == "3";
  EXPECT_EQ(lines, 2u);
}

TEST_F(LifetimeTimers, ATimeLoweredMeanwhileBringsTheDeadlineForward) {
  auto* timer = weapon<DeActiveWaitUAV>(10.f);
  on(&timer->object());
  frames(50);  // 1 s in
  // The new wait does not credit the second already spent: one frame until it is read, 2 s of
  // waiting and at most one frame of rounding give 2.02 to 2.04 s.
  timer->DeActivetime = 2.f;
  const double lowered = world.time.time;
  while (timer->object().activeSelf()) frame();
  // Counted from the next frame, the first to read the lowered time.
  EXPECT_NEAR(world.time.time - lowered, 2.03, 0.011);
}

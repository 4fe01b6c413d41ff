/*
 * Loads scenes with one spawner object from JSON text and checks when, where and what it spawns,
 * and which settings are refused at load. Most tests call load() and then step frames of 0.02 s,
 * counting objects by template name. Schedules are measured from the spawner's own first frame by
 * spawnTimes() and compared by expectTimes() within about one frame. Random draws are checked
 * against a second generator with the same seed, so the order of draws is part of what is tested.
 * The last tests tell load errors, which stop a scene, from warnings, which do not.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../GameFixture.h"

#include "engine/core/ContentCheck.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/SpawnerD.h"
#include "game/enemies/SpawnerDTrandom.h"
#include "game/enemies/SpawnerXTDrandom.h"

// Spawners built from scene text, as content sets them; copies of "Foe" (and "Imp") are counted.
class SpawnerTest : public GameFixture {
 protected:
  // The templates have nothing but a name, so copies are told apart and counted by it, and none
  // does anything by itself.
  SpawnerTest() {
    library.addTemplateText("Foe", R"J({"name": "Foe"})J");
    library.addTemplateText("Imp", R"J({"name": "Imp"})J");
    library.addTemplateText("Elf", R"J({"name": "Elf"})J");
  }
  // Loads a scene of one spawner object at (2, 3) with these components.
  bool load(const std::string& components, bool active = true) {
    // The components go into the JSON array as given, so a caller can pass several separated by
    // commas. The result is false when the scene is refused.
    library.addSceneText("S", R"J({"objects": [{"name": "Spawner", "position": [2, 3, 0], "active": )J" +
                                  std::string(active ? "true" : "false") + R"J(, "components": [)J" + components +
                                  "]}]}");
    return world.loadSceneNow("S");
  }
  // Seconds from the next frame (the spawner's first) to each rise of the count of `name`, over
  // `seconds` of frames.
  std::vector<double> spawnTimes(const std::string& name, double seconds) {
    std::vector<double> times;
    // Counted before the first frame, so a copy that appears within that frame is recorded at time
    // 0 and not missed.
    int before = countNamed(name);
    frame();
    const double first = world.time.time;
    while (world.time.time - first < seconds) {
      // Gifts and weapons also go again: only rises count.
      const int now = countNamed(name);
      // Adds one time for each new copy, so two copies in the same frame give two equal entries. A
      // drop in the count adds nothing.
      for (int i = before; i < now; ++i) times.push_back(world.time.time - first);
      // Follows drops as well as rises; otherwise a copy that replaces one already gone would not
      // show as a rise.
      before = now;
      frame();
    }
    return times;
  }
  std::vector<engine::SceneObject*> named(const std::string& name) const {
    std::vector<engine::SceneObject*> out;
    world.forEachObject([&](engine::SceneObject& o) {
      // An object already marked for destruction may still be in the world, so it is left out.
      if (o.name == name && !o.isDestroyPending()) out.push_back(&o);
    });
    return out;
  }
  int errors() const { return static_cast<int>(world.log.errorCount()); }
};

// One frame is 0.02 s, so a spawn lands on the first frame at or after its time.
void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
  // Stops this helper on a different count, which keeps the loop from indexing past the end of
  // `actual`.
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  // The tolerance is just over one frame of 0.02 s, which leaves room for rounding in the summed
  // time.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.021) << "spawn " << i;
}

struct ScheduleCase {
  const char* name;
  const char* component;
  std::vector<double> times;  // within the first 14 s
};
class SpawnerSchedule : public SpawnerTest, public ::testing::WithParamInterface<ScheduleCase> {};

// Every case follows first delay + n * interval. The SpawnerD defaults are a delay of 3 and an
// interval of 5, which gives 3, 8 and 13; the next, 18, is past the 14 s watched.
TEST_P(SpawnerSchedule, SpawnsAfterTheFirstDelayThenAtItsRate) {
  ASSERT_TRUE(load(GetParam().component));
  expectTimes(spawnTimes("Foe", 14.0), GetParam().times);
  EXPECT_EQ(errors(), 0);
}

// The random spawners get equal minimum and maximum here, so their draw has one possible result
// and the times can be listed. The last case expects no times at all, since that component spawns
// only when called by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnerSchedule,
    ::testing::Values(
        ScheduleCase{"Defaults", R"J({"type": "SpawnerD", "fields": {"enemies": ["Foe"]}})J", {3, 8, 13}},
        ScheduleCase{"RandomX",
                     R"J({"type": "SpawnerDRandomX", "fields": {"enemies": ["Foe"], "spawnTime": 6,
                        "spawnDelay": 0}})J",
                     {0.02, 6, 12}},
        ScheduleCase{"RandomFixedRange",
                     R"J({"type": "SpawnerDTrandom", "fields": {"enemies": ["Foe"],
                        "MinTime": 4, "MaxTime": 4, "MinDelay": 1, "MaxDelay": 1}})J",
                     {1, 5, 9, 13}},
        // A first delay of 0 is valid: the first copy comes on the next frame.
        ScheduleCase{"RandomNoDelay",
                     R"J({"type": "SpawnerXTDrandom", "fields": {"enemies": ["Foe"],
                        "MinTime": 5, "MaxTime": 5, "dropRangeLeft": 1, "dropRangeRight": 1}})J",
                     {0.02, 5, 10}},
        ScheduleCase{
            "Gifts", R"J({"type": "SpawnerGif", "fields": {"GifObeject": ["Foe"], "spawnTime": 10}})J", {3, 13}},
        ScheduleCase{"Weapons",
                     R"J({"type": "SpawnerWeaponz", "fields": {"EnemyWp1": "Foe", "DestroyTime": 100}})J",
                     {3, 8, 13}},
        ScheduleCase{"CalledByNameOnly", R"J({"type": "SpawnerDUpadate", "fields": {"enemies": ["Foe"]}})J", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, ASpawnerSwitchedOnLaterStartsFromItsOwnFirstFrame) {
  ASSERT_TRUE(load(R"J({"type": "SpawnerD", "fields": {"enemies": ["Foe"]}})J", false));
  // If the schedule counted from the load, the first copies would be due during these 30 s and not
  // 3 s and 8 s after the activation.
  frames(1500);  // 30 s
  world.findPath("Spawner")->setActive(true);
  expectTimes(spawnTimes("Foe", 9.0), {3, 8});
}

TEST_F(SpawnerTest, CopiesAreRootsAtTheSpawnerOrAtTheDrawnX) {
  ASSERT_TRUE(load(R"J({"type": "SpawnerDRandomX", "fields": {"enemies": ["Foe"], "spawnTime": 0.1,
                       "spawnDelay": 0, "dropRangeLeft": -4, "dropRangeRight": 4}})J"));
  // The spawner is turned so that the copies can be seen to take its rotation; their y stays the
  // spawner's 3, and only x is drawn.
  world.findByName("Spawner")->setEulerAngles({0.f, 0.f, 30.f});
  // In 8 s at one spawn per 0.1 s there are about 80 copies, enough to come close to both ends of
  // the range.
  frames(400);
  std::vector<engine::SceneObject*> foes = named("Foe");
  ASSERT_GT(foes.size(), 50u);
  // Both start outside the range of -4 to 4 and on the far side, so the first copy replaces each
  // of them.
  float lowest = 10.f, highest = -10.f;
  for (engine::SceneObject* f : foes) {
    EXPECT_EQ(f->parent(), nullptr);
    EXPECT_FLOAT_EQ(f->position().y, 3.f);
    EXPECT_NEAR(f->eulerAngles().z, 30.f, 1e-3f);
    lowest = std::min(lowest, f->position().x);
    highest = std::max(highest, f->position().x);
  }
  EXPECT_GE(lowest, -4.f);
  EXPECT_LE(highest, 4.f);
  EXPECT_LT(lowest, -3.f);  // the range is used, not one point of it
  EXPECT_GT(highest, 3.f);
}

TEST_F(SpawnerTest, EveryTemplateOfTheListIsPickedAndNothingPastIt) {
  ASSERT_TRUE(load(R"J({"type": "SpawnerD", "fields": {"enemies": ["Foe", "Imp", "Elf"], "spawnTime": 0.05,
                       "spawnDelay": 0}})J"));
  // 10 s at 0.05 s a spawn gives up to about 200 copies, or some 67 of each with even picks, so
  // the limit of 20 leaves a wide margin.
  frames(500);
  EXPECT_GT(countNamed("Foe"), 20);
  EXPECT_GT(countNamed("Imp"), 20);
  EXPECT_GT(countNamed("Elf"), 20);
  EXPECT_EQ(errors(), 0);
}

TEST_F(SpawnerTest, RandomScheduleIsDrawnOnceThenXBeforeTheTemplateOnEverySpawn) {
  // The seed is set before the load, so no draw made by the spawner can come before the first one
  // expected below.
  world.random.seed(42);
  ASSERT_TRUE(load(R"J({"type": "SpawnerXTDrandom", "fields": {"enemies": ["Foe", "Imp"], "MinTime": 0.5,
                       "MaxTime": 2, "MinDelay": 0, "MaxDelay": 1, "dropRangeLeft": -5, "dropRangeRight": 5}})J"));
  engine::Random expected(42);
  // The interval is drawn before the delay. Drawing them the other way round would use the same
  // random numbers for different ranges and shift the whole schedule.
  const float interval = expected.range(0.5f, 2.f);
  const float delay = expected.range(0.f, 1.f);
  frame();
  auto* spawner = world.findByName("Spawner")->getComponent<SpawnerXTDrandom>();
  EXPECT_FLOAT_EQ(spawner->spawnTime, interval);
  EXPECT_FLOAT_EQ(spawner->spawnDelay, delay);
  for (int i = 0; i < 3; ++i) {
    const float x = expected.range(-5.f, 5.f);
    // The x is drawn first and the template second, on each spawn. Index 0 is "Foe" and 1 is
    // "Imp", as in the scene's list.
    const std::string name = expected.pickIndex(2) == 0 ? "Foe" : "Imp";
    std::vector<engine::SceneObject*> before = named(name);
    while (named(name).size() == before.size()) frame();
    // Objects are visited with the newest last, so back() is the copy that has just appeared.
    EXPECT_FLOAT_EQ(named(name).back()->position().x, x) << "spawn " << i;
  }
}

TEST_F(SpawnerTest, SpawningStartsTheSpawnersEffects) {
  ASSERT_TRUE(load(R"J({"type": "SpawnerD", "fields": {"enemies": ["Foe"], "spawnDelay": 1}},
                       {"type": "ParticleSystem", "fields": {"playOnAwake": false}})J"));
  // The effect does not play on its own, so only the spawn can start it. After 40 frames (0.8 s)
  // the delay of 1 s is not over; after 60 (1.2 s) it is.
  auto* effect = world.findByName("Spawner")->getComponent<engine::ParticleSystem>();
  frames(40);
  EXPECT_FALSE(effect->isPlaying());
  frames(20);
  EXPECT_TRUE(effect->isPlaying());
}

TEST_F(SpawnerTest, GiftsGoAfterSixSecondsAndWeaponsAfterTheirOwnTime) {
  ASSERT_TRUE(load(R"J({"type": "SpawnerGif", "fields": {"GifObeject": ["Foe"], "spawnTime": 100, "spawnDelay": 0}},
                       {"type": "SpawnerWeaponz", "fields": {"EnemyWp1": "Imp", "spawnTime": 1, "spawnDelay": 0,
                        "DestroyTime": 2.5}})J"));
  // The first frame starts the schedules and the second brings the first copies, at 0.04 s, since
  // both delays are 0. The gift interval of 100 s keeps this gift the only one.
  frames(2);
  EXPECT_EQ(countNamed("Foe"), 1);
  EXPECT_EQ(countNamed("Imp"), 1);
  // Each weapon lives 2.5 s from its own spawn, so at most three are ever there.
  for (int i = 0; i < 250; ++i) {
    frame();
    EXPECT_LE(countNamed("Imp"), 3);
  }
  // At 5.04 s the weapons from about 3, 4 and 5 s are left; the one from about 2 s went at about
  // 4.5.
  EXPECT_EQ(countNamed("Imp"), 3);
  frames(40);  // 5.84 s
  EXPECT_EQ(countNamed("Foe"), 1);
  frames(12);  // just past 6.04 s
  EXPECT_EQ(countNamed("Foe"), 0);
}

TEST_F(SpawnerTest, EmptyListsSpawnNothingAndKeepTheirSchedule) {
  ASSERT_TRUE(load(R"J({"type": "SpawnerD", "fields": {"enemies": [], "spawnDelay": 0, "spawnTime": 0.1}},
                       {"type": "SpawnerGif", "fields": {"GifObeject": [null], "spawnDelay": 0, "spawnTime": 0.1}},
                       {"type": "SpawnerWeaponz", "fields": {"spawnDelay": 0, "spawnTime": 0.1}},
                       {"type": "InstintiatRandomThing"})J"));
  // One second covers about ten spawns of each timed spawner. None may create an object, so the
  // spawner remains the only root.
  frames(50);
  EXPECT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(errors(), 0);
  // The repeating call is still pending, so a list filled later would be used from the next spawn
  // on.
  EXPECT_TRUE(world.findByName("Spawner")->getComponent<SpawnerD>()->isInvoking("Spawn"));
}

TEST_F(SpawnerTest, PlacersPutOneCopyOnTheirFirstFrame) {
  ASSERT_TRUE(load(R"J({"type": "InstintiatRandomThing", "fields": {"ObejctSpawn": ["Foe"]}},
                       {"type": "InstintiatRandomThingXY", "fields": {"ObejctSpawn": ["Imp"], "X": -7, "Y": 9}})J"));
  // Two seconds are run to show that the copy made on the first frame is not followed by others.
  frames(100);
  ASSERT_EQ(named("Foe").size(), 1u);
  ASSERT_EQ(named("Imp").size(), 1u);
  // The first placer uses the spawner's own position from the scene text, the second its X and Y
  // fields in place of it.
  EXPECT_EQ(named("Foe")[0]->position(), glm::vec3(2.f, 3.f, 0.f));
  EXPECT_EQ(named("Imp")[0]->position(), glm::vec3(-7.f, 9.f, 0.f));
}

TEST_F(SpawnerTest, SpawnByNameFromTheScene) {
  ASSERT_TRUE(load(R"J({"type": "SpawnerDUpadate", "fields": {"enemies": ["Foe"]}})J"));
  // Each message spawns one copy, with no schedule involved, so two messages before the same frame
  // give two.
  world.sendMessage(*world.findByName("Spawner"), "Spawn");
  world.sendMessage(*world.findByName("Spawner"), "Spawn");
  frame();
  EXPECT_EQ(countNamed("Foe"), 2);
}

// `expected` is a part of the log line: object and component are spelled out in some cases, and
// the others match from the field name on.
struct BadSettings {
  const char* name;
  const char* component;
  const char* expected;
};
class SpawnerSettings : public SpawnerTest, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(SpawnerSettings, AreRejectedAtLoadNamingTheField) {
  // A bad setting refuses the whole scene, so nothing has to run before the error is seen.
  EXPECT_FALSE(load(GetParam().component));
  EXPECT_TRUE(world.log.contains(GetParam().expected)) << world.log.lines().back().text;
}

// Each case is valid apart from the field it tests. The random spawners need MinTime and MaxTime
// of 1 for the delay and drop range cases, because their default interval of 0 is itself an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnerSettings,
    ::testing::Values(
        BadSettings{"ZeroInterval", R"J({"type": "SpawnerD", "fields": {"spawnTime": 0}})J",
                    "object 'Spawner', component 'SpawnerD', field 'spawnTime': must be more than 0 seconds, got 0"},
        BadSettings{"NegativeInterval", R"J({"type": "SpawnerGif", "fields": {"spawnTime": -1}})J",
                    "field 'spawnTime': must be more than 0 seconds, got -1"},
        BadSettings{"NegativeDelay", R"J({"type": "SpawnerWeaponz", "fields": {"spawnDelay": -0.5}})J",
                    "field 'spawnDelay': must not be negative"},
        BadSettings{"RandomXDropRange", R"J({"type": "SpawnerDRandomX", "fields": {"dropRangeLeft": 3,
                      "dropRangeRight": -3}})J",
                    "field 'dropRangeLeft': must not be above dropRangeRight (3 > -3)"},
        // The defaults of the random spawners (every range 0) are an interval of 0.
        BadSettings{"RandomUnset", R"J({"type": "SpawnerDTrandom"})J", "field 'MinTime': must be more than 0"},
        BadSettings{"RandomTimes", R"J({"type": "SpawnerDTrandom", "fields": {"MinTime": 5, "MaxTime": 4}})J",
                    "field 'MinTime': must not be above MaxTime (5 > 4)"},
        BadSettings{"RandomDelays", R"J({"type": "SpawnerXTDrandom", "fields": {"MinTime": 1, "MaxTime": 1,
                      "MinDelay": 2, "MaxDelay": 1}})J",
                    "field 'MinDelay': must not be above MaxDelay"},
        BadSettings{"RandomNegativeDelay", R"J({"type": "SpawnerXTDrandom", "fields": {"MinTime": 1, "MaxTime": 1,
                      "MinDelay": -1}})J",
                    "field 'MinDelay': must not be negative"},
        BadSettings{"RandomXDrop", R"J({"type": "SpawnerXTDrandom", "fields": {"MinTime": 1, "MaxTime": 1,
                      "dropRangeLeft": 1, "dropRangeRight": 0}})J",
                    "field 'dropRangeLeft': must not be above dropRangeRight"},
        BadSettings{"PositionRange", R"J({"type": "RandomXpos", "fields": {"dropRangeLeft": 1, "dropRangeRight": 0}})J",
                    "component 'RandomXpos', field 'dropRangeLeft'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, AnOverrideOfATemplateInstanceIsCheckedToo) {
  // The template alone is valid, as the default interval is 5. Only the override breaks it, so the
  // values have to be checked after overrides are applied, and the message names the instance and
  // not the template.
  library.addTemplateText("Nest", R"J({"name": "Nest", "components": [{"type": "SpawnerD"}]})J");
  library.addSceneText("S", R"J({"objects": [{"template": "Nest", "name": "Nest 2",
                                   "overrides": {"SpawnerD": {"spawnTime": 0}}}]})J");
  EXPECT_FALSE(world.loadSceneNow("S"));
  EXPECT_TRUE(world.log.contains("object 'Nest 2', component 'SpawnerD', field 'spawnTime'"));
}

TEST_F(SpawnerTest, CheckWarnsOfSpawnersWithoutTemplates) {
  library.addSceneText("S", R"J({"objects": [{"name": "Empty", "components": [
      {"type": "SpawnerD"}, {"type": "SpawnerGif", "fields": {"GifObeject": [null]}}, {"type": "SpawnerWeaponz"},
      {"type": "InstintiatRandomThingXY"}]},
    {"name": "Full", "components": [{"type": "SpawnerD", "fields": {"enemies": [null, "Foe"]}}]}]})J");
  // A spawner without templates is no error, because it runs and simply spawns nothing; it is
  // reported only as a warning.
  EXPECT_TRUE(library.checkAll(world).empty());
  // Read after checkAll(), which is the call that fills the list.
  const std::vector<std::string>& warnings = library.checkWarnings();
  auto has = [&](const std::string& text) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("object 'Empty', component 'SpawnerD', field 'enemies': no templates"));
  EXPECT_TRUE(has("component 'SpawnerGif', field 'GifObeject'"));
  EXPECT_TRUE(has("component 'SpawnerWeaponz', field 'EnemyWp1'"));
  EXPECT_TRUE(has("component 'InstintiatRandomThingXY', field 'ObejctSpawn'"));
  // One usable template is enough: the unset entry beside "Foe" brings no warning.
  EXPECT_FALSE(has("object 'Full'"));
}

/*
 * Plays short runs against the real game controller and checks what a game over stores and shows:
 * skulls, money, records and the player's level. PlayingScene builds a complete world around a
 * preference store that it does not own, so a test can play several runs one after another on the
 * same saved data. Score and skulls go in, a "GameOver" message starts a delayed routine, and the
 * results are read from the preferences and the labels. Other tests cover pausing, leaving the
 * panel, overflow and number formatting. Most waits are in game time, which stands still while the
 * game is paused or its panel is up.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/TextLabel.h"
#include "game/Registry.h"
#include "game/progress/Score.h"
#include "game/progress/VLRGameController.h"

using Velorra::VLRGameController;

namespace {

// A playing scene with the controller, the skull counter and the panels at the paths the
// controller writes to.
const char* kScene = R"J({"objects": [
  {"name": "GC", "tag": "GameController", "components": [{"type": "VLRGameController", "fields": {
     "scoreText": "UI/Game/Score", "gameCanvas": "UI/Game", "pauseCanvas": "UI/Pause", "gameOverCanvas": "UI/Over",
     "congratulationsCanvas": "UI/Congrats", "scoreScript": "Score", "Death": "UI/Death", "DeathWait": 2,
     "HighScoreObjects": ["UI/Over/Stars"], "HighscroeCongratText": "UI/Over/NewRecord", "Phrase": "UI/Over/Phrase",
     "SkullHigh": "UI/Over/SkullHigh", "CoinHigh": "UI/Over/CoinHigh", "mainMenuLevelName": "Menu"}}]},
  {"name": "Score", "position": [0.1, 0.9, 0], "components": [{"type": "ScreenText"}, {"type": "Score"}]},
  {"name": "Shadow", "components": [{"type": "ScreenText"}, {"type": "ScoreShadow", "fields": {"guiCopy": "Score"}}]},
  {"name": "UI", "children": [
    {"name": "Game", "children": [{"name": "Score", "components": [{"type": "Text"}]}]},
    {"name": "Pause"},
    {"name": "Over", "children": [
      {"name": "Base", "children": [{"name": "TextScore", "components": [{"type": "Text"}]},
                                    {"name": "Skull Score", "components": [{"type": "Text"}]}]},
      {"name": "TextHighScore", "components": [{"type": "Text"}]},
      {"name": "SkullTextHighScore", "components": [{"type": "Text"}]},
      {"name": "Stars", "active": false}, {"name": "NewRecord", "active": false}, {"name": "Phrase"},
      {"name": "SkullHigh", "components": [{"type": "Animator", "enabled": false}]},
      {"name": "CoinHigh", "components": [{"type": "Animator", "enabled": false}]}]},
    {"name": "Congrats", "active": false, "children": [{"name": "Yellow page", "children": [
      {"name": "Number of Player Level", "components": [{"type": "Text"}]}]}]},
    {"name": "Death", "active": false}]}
]})J";

// Sixty frames make one second, so the usual half-second game-over delay takes 30 of them and the
// tests' 40 leave a margin.
constexpr double kDt = 1.0 / 60.0;

// One loaded game with its input and services. The store comes from outside and must outlive it;
// building a second PlayingScene on the same store stands for the next time the game is played.
class PlayingScene {
 public:
  explicit PlayingScene(engine::PreferenceStore& prefs) {
    world.log.echo = false;
    // The scene text names components by type, so the types have to be known before the scene is
    // loaded.
    registerAllTypes(world.types);
    world.project.tags = {"Untagged", "GameController"};
    library.addSceneText("Game", kScene);
    library.addSceneText("Menu", R"J({"objects": [{"name": "MenuRoot"}]})J");
    // The services are provided before loading, so that they are in place when the scene's
    // components come to life.
    services.push_back(world.provide<engine::ContentProvider>(library));
    services.push_back(world.provide<engine::InputState>(input));
    services.push_back(world.provide<engine::PreferenceStore>(prefs));
    EXPECT_TRUE(world.loadSceneNow("Game"));
    bind();
  }
  // Finds the controller and the counter of the current scene (again after a reload).
  void bind() {
    // Both pointers belong to the loaded scene and dangle once it is replaced. Call this again
    // after a reload before using them.
    gc = world.findWithTag("GameController")->getComponent<VLRGameController>();
    score = world.findByName("Score")->getComponent<Score>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Input is advanced before the world in each frame. press() keeps the same order, so the
      // game sees a button change in the frame it was made.
      input.beginFrame();
      world.runFrame(kDt);
    }
  }
  // Takes two frames, one with the button down and one with it up, so that the next call counts as
  // a new press.
  void press(const std::string& button) {
    input.beginFrame();
    input.setButton(button, true);
    world.runFrame(kDt);
    input.beginFrame();
    input.setButton(button, false);
    world.runFrame(kDt);
  }
  // Plays a run to its game-over panel.
  void finish(float runScore, int skulls) {
    frames(1);
    // Written straight into the fields, past ChangeScore and the skull messages, which gives exact
    // totals to check.
    gc->score = runScore;
    score->ScoreAdd = skulls;
    // Needs running game time: with time stopped, the 40 frames that follow would not get through
    // the delay.
    world.sendMessage(*world.findWithTag("GameController"), "GameOver", 0.5f);
    frames(40);
  }
  // The path must exist in the scene, as the result of the search is dereferenced unchecked.
  std::string text(const std::string& path) { return engine::labelText(*world.findPath(path)); }
  // Looks at the parents too: an object that is on under a hidden panel counts as hidden.
  bool active(const std::string& path) { return world.findPath(path)->activeInHierarchy(); }

  engine::World world;
  engine::ContentLibrary library{"/nonexistent"};
  engine::InputState input;
  // Declared after the world, the library and the input, so it is destroyed before them and the
  // registrations end while what they refer to still exists.
  std::vector<engine::ServiceRegistration> services;
  VLRGameController* gc = nullptr;
  Score* score = nullptr;
};

class Progress : public ::testing::Test {
 protected:
  // Must stay above the store, which is constructed with it.
  engine::Log log;
  engine::PreferenceStore prefs{log};  // memory-only: each test starts from a fresh install
};

// The total that decides the level is the lifetime skulls plus those of the run: 99990 + 10
// reaches 100000, 99990 + 9 does not.
struct LevelCase {
  const char* name;
  int storedLevel;
  int lifetimeSkulls;
  int runSkulls;
  int expectedLevel;
};

class LevelUp : public Progress, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelUp, AtMostOneLevelPerGameOverAtTheThresholds) {
  const LevelCase& c = GetParam();
  prefs.setInt("currentLevel", c.storedLevel);
  prefs.setInt("skullsCollected", c.lifetimeSkulls);
  PlayingScene run(prefs);
  run.finish(0.f, c.runSkulls);
  EXPECT_EQ(prefs.getInt("currentLevel"), c.expectedLevel);
  EXPECT_EQ(prefs.getInt("skullsCollected"), c.lifetimeSkulls + c.runSkulls);
  // The congratulations panel must follow the level exactly: shown with the new number when it
  // rose, hidden when it did not.
  bool levelled = c.expectedLevel != c.storedLevel;
  EXPECT_EQ(run.active("UI/Congrats"), levelled);
  if (levelled) {
    EXPECT_EQ(run.text("UI/Congrats/Yellow page/Number of Player Level"), std::to_string(c.expectedLevel));
  }
}

// Rows come in pairs around a threshold, such as 59 and 60 skulls at level 0. The others cover the
// last level, a stored level of -1, which stays as it is, and a total of 500 that still lifts the
// player by one level only.
INSTANTIATE_TEST_SUITE_P(Thresholds, LevelUp,
                         ::testing::Values(LevelCase{"Level0At59", 0, 0, 59, 0}, LevelCase{"Level0At60", 0, 0, 60, 1},
                                           LevelCase{"Level17At100000", 17, 99990, 10, 18},
                                           LevelCase{"Level17Below", 17, 99990, 9, 17},
                                           LevelCase{"Level18IsLast", 18, 500000, 5, 18},
                                           LevelCase{"OutOfRangeStops", -1, 500000, 5, -1},
                                           LevelCase{"FarPastThresholdsOneLevel", 0, 50, 450, 1},
                                           LevelCase{"Level13NeedsTwentyThousand", 13, 19999, 1, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Progress, LaterGameOversCatchUpOneLevelEach) {
  prefs.setInt("skullsCollected", 50);
  // The first run brings the total to 500 and the next ones add nothing, yet the level climbs 1,
  // 2, 3 as each game over grants one step. At 3 it stops, because 500 is not enough for the next.
  int expected[] = {1, 2, 3, 3};
  int runSkulls[] = {450, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    PlayingScene run(prefs);
    run.finish(0.f, runSkulls[i]);
    EXPECT_EQ(prefs.getInt("currentLevel"), expected[i]) << "game over " << i;
  }
  EXPECT_EQ(prefs.getInt("skullsCollected"), 500);
}

TEST_F(Progress, EmptyRunStillStoresSkullsAndMoney) {
  PlayingScene run(prefs);
  run.finish(0.f, 0);
  // The keys must exist even though both amounts are zero, which shows that the run was stored.
  EXPECT_TRUE(prefs.hasKey("skullsCollected"));
  EXPECT_TRUE(prefs.hasKey("Money"));
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 0.f);
  // Zero beats no record and reaches no threshold, so these keys are not created.
  EXPECT_FALSE(prefs.hasKey("currentLevel"));
  EXPECT_FALSE(prefs.hasKey("GameHighScore"));
  EXPECT_FALSE(prefs.hasKey("GameSkullHighScore"));
  EXPECT_EQ(run.world.time.timeScale, 0.f);
  EXPECT_TRUE(run.active("UI/Over"));
  EXPECT_EQ(run.world.findPath("UI/Pause"), nullptr);  // destroyed by the routine
}

TEST_F(Progress, RecordsAreReplacedOnlyWhenStrictlyBeaten) {
  prefs.setFloat("GameHighScore", 12.5f);
  prefs.setFloat("GameSkullHighScore", 4.f);
  prefs.setFloat("Money", 100.f);
  {
    PlayingScene run(prefs);
    run.finish(12.5f, 4);  // equal: no record
    EXPECT_FLOAT_EQ(prefs.getFloat("GameHighScore"), 12.5f);
    EXPECT_FALSE(run.world.findPath("UI/Over/CoinHigh")->getComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(run.world.findPath("UI/Over/SkullHigh")->getComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(run.active("UI/Over/Stars"));
    EXPECT_EQ(run.text("UI/Over/TextHighScore"), "12.5");
    EXPECT_EQ(run.text("UI/Over/SkullTextHighScore"), "4");
    // Money grows with or without a record: 100 + 12.5.
    EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 112.5f);
  }
  {
    // A new scene on the same store, so the records to beat are still 12.5 and 4.
    PlayingScene run(prefs);
    run.finish(13.f, 5);
    EXPECT_FLOAT_EQ(prefs.getFloat("GameHighScore"), 13.f);
    EXPECT_FLOAT_EQ(prefs.getFloat("GameSkullHighScore"), 5.f);
    EXPECT_TRUE(run.world.findPath("UI/Over/CoinHigh")->getComponent<engine::Animator>()->enabled());
    EXPECT_TRUE(run.active("UI/Over/Stars"));
    // The two texts swap places: the record message appears and the ordinary phrase goes.
    EXPECT_TRUE(run.active("UI/Over/NewRecord"));
    EXPECT_FALSE(run.active("UI/Over/Phrase"));
    EXPECT_EQ(run.text("UI/Over/TextHighScore"), "13");
  }
}

TEST_F(Progress, ScoreCountsUpAsCeilingAndPanelShowsExactValue) {
  PlayingScene run(prefs);
  run.frames(1);
  // The first frame closes a sixth of 7.2, which is 1.2, and the label rounds that up to 2. Later
  // the count nears 7.2 and the label reads 8.
  run.world.sendMessage(*run.world.findWithTag("GameController"), "ChangeScore", 7.2f);
  run.frames(1);
  // One frame at 60 fps closes a sixth of the gap.
  EXPECT_NEAR(run.gc->scoreCount, 7.2f / 6.f, 1e-4);
  EXPECT_EQ(run.text("UI/Game/Score"), "2");
  run.frames(120);
  EXPECT_EQ(run.text("UI/Game/Score"), "8");
  // The score drops to 4.2, below the count already shown, and the label has to stay.
  run.world.sendMessage(*run.world.findWithTag("GameController"), "ChangeScore", -3.f);
  run.frames(10);
  EXPECT_EQ(run.text("UI/Game/Score"), "8");  // never counts down
  // Brings the score back to 7.2, so the panel can be compared with it: 7.2 there, against the
  // rounded 8 in play.
  run.world.sendMessage(*run.world.findWithTag("GameController"), "ChangeScore", 3.f);
  run.world.sendMessage(*run.world.findWithTag("GameController"), "GameOver", 0.5f);
  run.frames(40);
  EXPECT_EQ(run.text("UI/Over/Base/TextScore"), "7.2");
}

TEST_F(Progress, LongFrameJumpsStraightToTheScore) {
  PlayingScene run(prefs);
  run.frames(1);
  run.gc->ChangeScore(41.f);
  // Six times the usual frame. A sixth of the gap per 1/60 s makes the whole gap at 0.1 s, so the
  // count must land on the score without passing it.
  run.world.runFrame(0.1);
  EXPECT_FLOAT_EQ(run.gc->scoreCount, 41.f);
}

TEST_F(Progress, PauseKeyIgnoredDuringStartDelayThenToggles) {
  PlayingScene run(prefs);
  // Too early: the start delay is still running and the key must have no effect.
  run.press("Cancel");
  EXPECT_FALSE(run.gc->isPaused);
  run.frames(60);
  run.press("Cancel");
  EXPECT_TRUE(run.gc->isPaused);
  EXPECT_EQ(run.world.time.timeScale, 0.f);
  EXPECT_TRUE(run.active("UI/Pause"));
  EXPECT_FALSE(run.active("UI/Game"));
  // Game time is stopped here, so this also shows that keys are still read during a pause.
  run.press("Cancel");
  EXPECT_FALSE(run.gc->isPaused);
  EXPECT_EQ(run.world.time.timeScale, 1.f);
  EXPECT_FALSE(run.active("UI/Pause"));
}

TEST_F(Progress, GameOverWhilePausedWaitsForGameTime) {
  PlayingScene run(prefs);
  run.frames(70);
  run.gc->Pause(false);
  // The half second is counted in game time. A hundred frames of pause do not use any of it, and
  // after Unpause() 40 frames are enough.
  run.world.sendMessage(*run.world.findWithTag("GameController"), "GameOver", 0.5f);
  run.frames(100);
  EXPECT_FALSE(prefs.hasKey("skullsCollected"));
  run.gc->Unpause();
  run.frames(40);
  EXPECT_TRUE(prefs.hasKey("skullsCollected"));
}

TEST_F(Progress, KeysAfterGameOverReloadAtNormalSpeed) {
  PlayingScene run(prefs);
  run.frames(70);  // past the start delay, which stands still once time stops
  run.finish(5.f, 1);
  EXPECT_EQ(run.world.time.timeScale, 0.f);
  run.press("Submit");
  EXPECT_EQ(run.world.sceneName(), "Game");
  EXPECT_EQ(run.world.time.timeScale, 1.f);
  // The reload replaced the controller, so the old pointer must not be used for the checks below.
  run.bind();
  EXPECT_FALSE(run.gc->isGameOver);
  run.frames(70);  // the new scene's start delay runs out: time moves again
  EXPECT_LE(run.gc->startDelay, 0.f);
  run.finish(0.f, 0);
  // Frames under the stopped panel change nothing; the key has to work however long the player
  // waits.
  run.frames(70);
  run.press("Cancel");
  EXPECT_EQ(run.world.sceneName(), "Menu");
  EXPECT_EQ(run.world.time.timeScale, 1.f);
}

TEST_F(Progress, KeysBetweenTheDeathAndThePanelWaitUntilTheRunIsStored) {
  for (const char* key : {"Submit", "Cancel"}) {
    SCOPED_TRACE(key);
    PlayingScene run(prefs);
    run.frames(70);
    run.gc->score = 7.f;
    run.score->ScoreAdd = 3;
    run.world.sendMessage(*run.world.findWithTag("GameController"), "GameOver", 0.5f);
    // With the two frames of press() this makes 7 of the 30 frames of the delay. Leaving now would
    // lose the run's 3 skulls and 7 money.
    run.frames(5);  // well inside the half second before the routine stores the run
    run.press(key);
    run.gc->Restart();  // a button bound to the operation waits too
    run.gc->MainMenu();
    EXPECT_EQ(run.world.sceneName(), "Game");
    run.frames(40);
    EXPECT_TRUE(run.gc->runStored);
    EXPECT_EQ(prefs.getInt("skullsCollected"), 3);
    EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 7.f);
    run.press(key);  // once stored, the key leaves
    EXPECT_EQ(run.world.sceneName(), std::string(key) == "Submit" ? "Game" : "Menu");
    // The second key starts from an empty store, otherwise its run would add up to 6 skulls.
    prefs.deleteAll();
  }
}

TEST_F(Progress, CountsSaturateInsteadOfWrapping) {
  // Two short of the limit, so that adding the run's skulls would overflow a plain int sum.
  prefs.setInt("skullsCollected", INT_MAX - 2);
  prefs.setInt("currentLevel", 17);
  prefs.setFloat("Money", 3e38f);
  PlayingScene run(prefs);
  run.frames(1);
  // One below the limit; the message adds 10000 and has to stop at INT_MAX.
  run.score->ScoreAdd = INT_MAX - 1;
  run.world.sendMessage(*run.world.findByName("Score"), "IncreaseTeset");
  EXPECT_EQ(run.score->ScoreAdd, INT_MAX);
  // Twice 3e38 is beyond the largest float, about 3.4e38, and would become infinity without a
  // limit. The same holds for the money sum below.
  run.gc->ChangeScore(3e38f);
  run.gc->ChangeScore(3e38f);
  EXPECT_EQ(run.gc->score, FLT_MAX) << "held finite";
  run.world.sendMessage(*run.world.findWithTag("GameController"), "GameOver", 0.5f);
  run.frames(40);
  EXPECT_EQ(prefs.getInt("skullsCollected"), INT_MAX);
  EXPECT_EQ(prefs.getFloat("Money"), FLT_MAX);
  // The capped total is still far above the 100000 needed at level 17, so the level rises as
  // usual.
  EXPECT_EQ(prefs.getInt("currentLevel"), 18);
}

TEST(ScoreLabel, WholeNumberIsHeldWithinRange) {
  struct Case {
    float value;
    long long shown;
  };
  // Converting a float outside the range of long long is undefined in C++, so the limits apply
  // before the cast. 2^63 is one more than LLONG_MAX and must be held, while -2^63 fits exactly.
  // Rounding goes up: -2.5 gives -2. NaN gives 0, and 1e18f shows the nearest value a float can
  // hold.
  for (const Case& c :
       {Case{2.1f, 3}, Case{-2.5f, -2}, Case{0.f, 0}, Case{FLT_MAX, LLONG_MAX}, Case{INFINITY, LLONG_MAX},
        Case{-INFINITY, LLONG_MIN}, Case{NAN, 0}, Case{9.2233720368547758e18f, LLONG_MAX},
        Case{-9.2233720368547758e18f, LLONG_MIN}, Case{1e18f, 999999984306749440LL}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(VLRGameController::ceilToLong(c.value), c.shown);
  }
}

TEST_F(Progress, LoadOfAMissingSceneKeepsTheGameOverPanelFrozen) {
  struct Case {
    const char* name;
    // The two ways out, by key and by direct call, have to fail alike. Lambdas without captures
    // convert to this plain function pointer.
    void (*leave)(PlayingScene&);
  } cases[] = {{"MainMenuKey", [](PlayingScene& run) { run.press("Cancel"); }},
               {"MainMenuCall", [](PlayingScene& run) { run.gc->MainMenu(); }}};
  for (const Case& c : cases) {
    PlayingScene run(prefs);
    run.frames(70);
    run.gc->mainMenuLevelName = "Nowhere";
    run.finish(5.f, 1);
    // Compared after the failed load: if time had been set running again, the next five frames
    // would have moved it.
    double gameTime = run.world.time.time;
    c.leave(run);
    run.frames(5);
    EXPECT_TRUE(run.world.log.contains("cannot load scene 'Nowhere'")) << c.name;
    EXPECT_EQ(run.world.sceneName(), "Game") << c.name;
    EXPECT_EQ(run.world.time.timeScale, 0.f) << c.name;
    EXPECT_EQ(run.world.time.time, gameTime) << c.name << ": game time stands still under the panel";
    EXPECT_TRUE(run.active("UI/Over")) << c.name;
    EXPECT_EQ(prefs.getInt("skullsCollected"), 1) << c.name;
    prefs.deleteAll();
  }
}

TEST_F(Progress, SecondGameOverOfARunStoresNothing) {
  PlayingScene run(prefs);
  run.finish(5.f, 2);
  run.world.sendMessage(*run.world.findWithTag("GameController"), "GameOver", 0.f);
  // The panel has stopped time. Without setting it going again, a second routine could not get
  // anywhere and the test would pass for the wrong reason.
  run.gc->time().timeScale = 1.f;
  run.frames(40);
  // Storing again would have left 4 skulls and 10 money.
  EXPECT_EQ(prefs.getInt("skullsCollected"), 2);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 5.f);
}

TEST_F(Progress, DeathPanelIsScheduledOncePerStore) {
  // Exactly the amount that brings the panel up; the last part of the test uses 59, one too few,
  // and expects neither panel nor key.
  prefs.setInt("skullsCollected", 60);
  {
    PlayingScene run(prefs);
    run.frames(60);  // 1 s < DeathWait 2 s
    EXPECT_FALSE(run.active("UI/Death"));
    // 125 frames in total are about 2.08 s, just past the wait of 2 s.
    run.frames(65);
    EXPECT_TRUE(run.active("UI/Death"));
    EXPECT_EQ(prefs.getInt("Death1"), 1);
  }
  {
    PlayingScene run(prefs);
    // More than 3 s, so the panel would have shown by now; the "Death1" mark left by the first
    // scene holds it back.
    run.frames(200);
    EXPECT_FALSE(run.active("UI/Death"));
  }
  prefs.deleteAll();
  prefs.setInt("skullsCollected", 59);
  PlayingScene run(prefs);
  run.frames(200);
  EXPECT_FALSE(run.active("UI/Death"));
  EXPECT_FALSE(prefs.hasKey("Death1"));
}

TEST_F(Progress, SkullLabelAndShadow) {
  PlayingScene run(prefs);
  run.frames(1);
  EXPECT_EQ(run.text("Score"), "     : 0");
  run.world.sendMessage(*run.world.findByName("Score"), "IncreaseTeset");
  // Added directly between two messages of 10000 each: 10000 + 3 + 10000 = 20003. The label must
  // pick up both kinds of change.
  run.score->ScoreAdd += 3;
  run.world.sendMessage(*run.world.findByName("Score"), "IncreaseTeset");
  run.frames(1);
  EXPECT_EQ(run.text("Score"), "     : 20003");
  EXPECT_EQ(run.text("Shadow"), "     : 20003");
  // The shadow takes its place from the label it copies, at (0.1, 0.9, 0), and sits 0.005 lower
  // and 1 further back in z.
  glm::vec3 s = run.world.findByName("Shadow")->position();
  EXPECT_FLOAT_EQ(s.x, 0.1f);
  EXPECT_FLOAT_EQ(s.y, 0.9f - 0.005f);
  EXPECT_FLOAT_EQ(s.z, -1.f);
}

// Seven digits hide the error of a float, as 7.2f is really a little below 7.2. They also let
// 1234567 appear in full, without an exponent, and trailing zeros are dropped.
TEST(GameOverNumbers, GeneralFormWithSevenSignificantDigits) {
  struct Case {
    float value;
    const char* shown;
  } cases[] = {{12.f, "12"}, {12.5f, "12.5"}, {7.2f, "7.2"}, {0.f, "0"}, {1234567.f, "1234567"}, {0.125f, "0.125"}};
  for (const Case& c : cases) EXPECT_EQ(VLRGameController::formatNumber(c.value), c.shown) << c.value;
}

}  // namespace

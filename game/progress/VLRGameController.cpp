/*
 * Runs the score, the pause and the end of a run in a playing scene. ChangeScore() moves the score
 * at once, while onFrame() lets the displayed count catch up and then reads the keys, whose
 * meaning depends on whether the run is over. GameOver() is a routine: it marks the run as ended,
 * waits, stores skulls, level, records and coins in the preference store, fills the panel and sets
 * runStored last. Restart() and MainMenu() refuse to leave between those two flags. Records are
 * kept per scene, while skulls, level and coins are shared by all scenes.
 */
#include "game/progress/VLRGameController.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/TextLabel.h"

namespace Velorra {

const int VLRGameController::kLevelThresholds[18] = {60,   150,  400,   700,   1000,  1500,  2500,  4000,  5500,
                                                     7000, 9000, 12000, 16000, 20000, 30000, 40000, 60000, 100000};

int VLRGameController::saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Converting a float outside the range of long long is undefined, so both ends are cut off first.
// The lower test is written negated so that NaN, for which each comparison is false, enters it and
// comes out as 0.
long long VLRGameController::ceilToLong(float value) {
  const float c = std::ceil(value);
  // 2^63 is exactly a float; every float below it converts.
  if (!(c > -9.2233720368547758e18f)) return c < 0.f ? LLONG_MIN : 0;
  if (c >= 9.2233720368547758e18f) return LLONG_MAX;
  return static_cast<long long>(c);
}

std::string VLRGameController::formatNumber(float value) {
  // The longest finite results, such as "-1.234568e+38", fit easily. Seven digits also mean that
  // 12345678 reads "1.234568e+07".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

void VLRGameController::onCreate() {
  if (pauseCanvas) pauseCanvas->setActive(true);
}

void VLRGameController::onFirstFrame() {
  UpdateScore();
  if (gameOverCanvas) gameOverCanvas->setActive(false);
  if (pauseCanvas) pauseCanvas->setActive(false);
  engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  const std::string& scene = world().sceneName();
  // The scene name is part of the key: a scene called "Game" keeps its records under
  // "GameHighScore" and "GameSkullHighScore". GameOver() builds the same keys, so the two places
  // must change together.
  highScore = prefs.getFloat(scene + "HighScore", 0.f);
  SkullhighScore = prefs.getFloat(scene + "SkullHighScore", 0.f);
  soundSource.reset(world().findWithTag(soundSourceTag));
  // The presence of "Death1", not its value, keeps this from starting again in later runs. It is
  // stored when the wait begins, not when the Death object appears.
  if (prefs.getInt("skullsCollected") >= 60 && !prefs.hasKey("Death1")) {
    startRoutine(Deathv());
    prefs.setInt("Death1", 1);
  }
}

void VLRGameController::onFrame() {
  float dt = time().deltaTime;
  if (score > scoreCount) {
    // Closes a share of the remaining gap: at dt 0.02 t is 0.2, so a gap of 100 shrinks by 20 this
    // frame. The clamp keeps a frame longer than 0.1 s from overshooting the score.
    float t = std::clamp(dt * 10.f, 0.f, 1.f);
    scoreCount = scoreCount + (score - scoreCount) * t;
    UpdateScore();
  }
  if (startDelay > 0.f) {
    startDelay -= dt;
    // The frame that uses up the delay returns here too, so keys are first read on the frame after
    // it.
    return;
  }
  engine::InputState& input = world().require<engine::InputState>();
  if (isGameOver) {
    if (input.getButtonDown(confirmButton)) Restart();
    if (input.getButtonDown(pauseButton)) MainMenu();
  } else if (input.getButtonDown(pauseButton)) {
    if (isPaused)
      Unpause();
    else
      Pause(true);
  }
}

void VLRGameController::UpdateScore() {
  if (scoreText) engine::setLabelText(*scoreText, std::to_string(ceilToLong(scoreCount)));
}

void VLRGameController::ChangeScore(float changeValue) {
  // Held finite: an infinite score would be stored as money and records.
  score = std::clamp(score + scoreMultiplier * changeValue, -FLT_MAX, FLT_MAX);
  // The label shows scoreCount, not score, so the new points appear as onFrame() closes the gap.
  UpdateScore();
}

void VLRGameController::ChangeGap(float changeValue) { nextSectionGap = changeValue; }

void VLRGameController::SetScoreMultiplier(int setValue) { scoreMultiplier = static_cast<float>(setValue); }

void VLRGameController::Pause(bool showMenu) {
  isPaused = true;
  time().timeScale = 0.f;
  // Pause(false) freezes time but leaves both canvases alone, whereas Unpause() sets both in
  // either case.
  if (showMenu) {
    if (pauseCanvas) pauseCanvas->setActive(true);
    if (gameCanvas) gameCanvas->setActive(false);
  }
}

void VLRGameController::Unpause() {
  isPaused = false;
  time().timeScale = 1.f;
  if (pauseCanvas) pauseCanvas->setActive(false);
  if (gameCanvas) gameCanvas->setActive(true);
}

// The new scene starts at time scale 1 (the world's scene load sees to it); a scene that does
// not exist changes nothing, so the panel and its frozen time stay.
void VLRGameController::Restart() {
  // Only the span between the death and the stored run is blocked. During play or pause isGameOver
  // is false, so the scene reloads at once and GameOver() stores nothing for that run.
  if (isGameOver && !runStored) return;
  world().loadScene(world().sceneName());
}

void VLRGameController::MainMenu() {
  if (isGameOver && !runStored) return;
  world().loadScene(mainMenuLevelName);
}

engine::Routine VLRGameController::GameOver(float delay) {
  // One end per run: a second call (two hero colliders in the kill zone) would store it twice.
  if (isGameOver) co_return;
  // Set before the wait, so a call that arrives during the delay already sees it. From here on
  // onFrame() reads the keys as restart and menu instead of pause.
  isGameOver = true;
  co_await engine::waitSeconds(delay);
  if (pauseCanvas) world().destroy(pauseCanvas.get());
  if (gameCanvas) world().destroy(gameCanvas.get());
  if (!gameOverCanvas) {
    runStored = true;  // nothing to show or store: the keys may leave
    co_return;
  }

  engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  const std::string& scene = world().sceneName();
  // Frozen only after the wait above, which counts game time and could not run out at scale 0.
  time().timeScale = 0.f;
  gameOverCanvas->setActive(true);
  int skulls = scoreScript->ScoreAdd;
  engine::setLabelText(gameOverCanvas->require("Base/TextScore"), formatNumber(score));
  engine::setLabelText(gameOverCanvas->require("Base/Skull Score"), std::to_string(skulls));
  // The new total has to be stored before checkForLevelUp(), which reads it back from the store.
  prefs.setInt("skullsCollected", saturatingAdd(prefs.getInt("skullsCollected"), skulls));
  checkForLevelUp();
  if (score > highScore) {
    highScore = score;
    CoinHigh->setEnabled(true);
    for (auto& o : HighScoreObjects) o->setActive(true);
    prefs.setFloat(scene + "HighScore", score);
  }
  // Coins and skulls have separate records, and a run can beat either, both or neither. Both
  // switch on HighScoreObjects, but only a skull record swaps Phrase for the congratulation text.
  if (static_cast<float>(skulls) > SkullhighScore) {
    SkullhighScore = static_cast<float>(skulls);
    SkullHigh->setEnabled(true);
    for (auto& o : HighScoreObjects) o->setActive(true);
    HighscroeCongratText->setActive(true);
    Phrase->setActive(false);
    prefs.setFloat(scene + "SkullHighScore", static_cast<float>(skulls));
  }
  // Written after both comparisons, so a record set by this run is the one displayed.
  engine::setLabelText(gameOverCanvas->require("TextHighScore"), formatNumber(highScore));
  engine::setLabelText(gameOverCanvas->require("SkullTextHighScore"), formatNumber(SkullhighScore));
  // Clamped again, since two finite floats can still add up to infinity.
  prefs.setFloat("Money", std::clamp(prefs.getFloat("Money", 0.f) + score, -FLT_MAX, FLT_MAX));
  runStored = true;
}

void VLRGameController::checkForLevelUp() {
  engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  int level = prefs.getInt("currentLevel");
  // The level is the index into the 18 thresholds, so this bounds the lookup and makes 18 the last
  // level reached this way.
  if (level < 0 || level > 17) return;
  // Tested once per call, so a run gains one level at most: at level 0 with 500 skulls the player
  // goes to 1, although 500 also passes the 150 and 400 of the next two levels.
  if (prefs.getInt("skullsCollected") >= kLevelThresholds[level]) levelUp();
}

// Checks no threshold itself; the caller decides whether the level is due.
void VLRGameController::levelUp() {
  engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  prefs.setInt("currentLevel", saturatingAdd(prefs.getInt("currentLevel"), 1));
  engine::setLabelText(congratulationsCanvas->require("Yellow page/Number of Player Level"),
                       std::to_string(prefs.getInt("currentLevel")));
  congratulationsCanvas->setActive(true);
  for (auto& o : HighScoreObjects) o->setActive(true);
  Phrase->setActive(false);
}

engine::Routine VLRGameController::Deathv() {
  co_await engine::waitSeconds(DeathWait);
  Death->setActive(true);
}

void VLRGameController::describe(engine::TypeInfo<VLRGameController>& t) {
  using C = VLRGameController;
  t.name("VLRGameController", "Velorra")
      .state("nextSectionGap", &C::nextSectionGap)
      .field("score", &C::score)
      .state("scoreCount", &C::scoreCount)
      .field("scoreText", &C::scoreText)
      .state("highScore", &C::highScore)
      .state("SkullhighScore", &C::SkullhighScore)
      .state("scoreMultiplier", &C::scoreMultiplier)
      .field("startDelay", &C::startDelay)
      .state("isGameOver", &C::isGameOver)
      .state("runStored", &C::runStored)
      .field("mainMenuLevelName", &C::mainMenuLevelName)
      .field("confirmButton", &C::confirmButton)
      .field("pauseButton", &C::pauseButton)
      .state("isPaused", &C::isPaused)
      .field("gameCanvas", &C::gameCanvas)
      .field("pauseCanvas", &C::pauseCanvas)
      .field("gameOverCanvas", &C::gameOverCanvas)
      .field("congratulationsCanvas", &C::congratulationsCanvas)
      .field("soundSourceTag", &C::soundSourceTag)
      .state("soundSource", &C::soundSource)
      .field("scoreScript", &C::scoreScript)
      .field("Death", &C::Death)
      .field("DeathWait", &C::DeathWait)
      .field("HighScoreObjects", &C::HighScoreObjects)
      .field("HighscroeCongratText", &C::HighscroeCongratText)
      .field("Phrase", &C::Phrase)
      .field("SkullHigh", &C::SkullHigh)
      .field("CoinHigh", &C::CoinHigh);
  t.op("ChangeScore", &C::ChangeScore)
      .op("ChangeGap", &C::ChangeGap)
      .op("SetScoreMultiplier", &C::SetScoreMultiplier)
      .op("GameOver", &C::GameOver)
      .op("Pause", &C::Pause)
      .op("Unpause", &C::Unpause)
      .op("Restart", &C::Restart)
      .op("MainMenu", &C::MainMenu)
      .op("UpdateScore", &C::UpdateScore)
      .op("checkForLevelUp", &C::checkForLevelUp)
      .op("levelUp", &C::levelUp)
      .op("Deathv", &C::Deathv);
}

}  // namespace Velorra

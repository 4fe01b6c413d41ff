#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/progress/Score.h"

namespace Velorra {

// The game controller of a playing scene: counts the score up on screen, pauses and resumes
// through the time scale, and at the end of a run stores the skulls, coins, records and player
// level and shows the game-over panel. Reached by the messages "GameOver", "ChangeScore" and
// "ChangeGap" on the object tagged "GameController".
class VLRGameController : public engine::Component {
 public:
  float nextSectionGap = 0.f;
  float score = 0.f;
  float scoreCount = 0.f;
  engine::Ref<engine::SceneObject> scoreText;
  float highScore = 0.f;
  float SkullhighScore = 0.f;
  float scoreMultiplier = 1.f;
  // Seconds of game time at the start during which the pause and confirm keys are ignored.
  float startDelay = 1.f;
  bool isGameOver = false;
  // Set once the game-over routine has stored the run; restart and menu wait for it, so a key
  // pressed between the death and the panel cannot leave the scene with the run unsaved.
  bool runStored = false;
  std::string mainMenuLevelName = "VL_StartMenu";
  std::string confirmButton = "Submit";
  std::string pauseButton = "Cancel";
  bool isPaused = false;
  engine::Ref<engine::SceneObject> gameCanvas;
  engine::Ref<engine::SceneObject> pauseCanvas;
  engine::Ref<engine::SceneObject> gameOverCanvas;
  engine::Ref<engine::SceneObject> congratulationsCanvas;
  std::string soundSourceTag = "Sound";
  engine::Ref<engine::SceneObject> soundSource;
  engine::Ref<Score> scoreScript;
  engine::Ref<engine::SceneObject> Death;
  float DeathWait = 0.f;
  std::vector<engine::Ref<engine::SceneObject>> HighScoreObjects;
  engine::Ref<engine::SceneObject> HighscroeCongratText;
  engine::Ref<engine::SceneObject> Phrase;
  engine::Ref<engine::Animator> SkullHigh;
  engine::Ref<engine::Animator> CoinHigh;

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

  void ChangeScore(float changeValue);
  void ChangeGap(float changeValue);
  void SetScoreMultiplier(int setValue);
  // The game-over routine: waits `delay` seconds of game time, then ends the run.
  engine::Routine GameOver(float delay);
  void Pause(bool showMenu);
  void Unpause();
  void Restart();
  void MainMenu();
  void UpdateScore();
  void checkForLevelUp();
  void levelUp();
  engine::Routine Deathv();

  // Lifetime skulls needed to leave each player level 0..17.
  static const int kLevelThresholds[18];
  // A float as the game-over panel shows it: up to 7 significant digits, no trailing zeros.
  static std::string formatNumber(float value);
  // `a + b` held within an int's range.
  static int saturatingAdd(int a, int b);
  // The score label's whole number: ceil(value), held within the range of a long long (and 0
  // for a value that is not a number).
  static long long ceilToLong(float value);

  static void describe(engine::TypeInfo<VLRGameController>& t);
};

}  // namespace Velorra

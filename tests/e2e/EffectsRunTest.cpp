// The camera shakes and effects of the real Game scene, run headless by the real executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

using e2e::object;
using nlohmann::json;

namespace {

class EffectsRun : public e2e::GameRun {
 protected:
  // The dump after `frames` frames of the Game scene with this input timeline and options.
  json runGame(int frames, const std::string& events, const std::string& options = {}) {
    const auto input = writeFile("input.json", R"({"events": [)" + events + "]}");
    return runForDump(
        "--scene Game --seed 1 --frames " + std::to_string(frames) + " --input " + input.string() + " " + options,
        "dump-" + std::to_string(frames) + ".json");
  }
};

const char* kGameOver = R"({"frame": 20, "send": {"tag": "GameController", "message": "GameOver", "float": 0.5}})";

TEST_F(EffectsRun, PanelIntrosPlayThroughTheFrozenGameOver) {
  // Enough lifetime skulls for a level-up: both panels come up at the game over, at time scale 0.
  const std::string levelUp = "--pref skullsCollected=int:5000";
  json mid = runGame(60, kGameOver, levelUp);
  EXPECT_EQ(mid["timeScale"], 0.0);
  for (const char* panel : {"HUD/GameOverCanvas", "HUD/CongratulationsCanvas"}) {
    const json& o = object(mid, panel);
    EXPECT_TRUE(o["active"].get<bool>()) << panel;
    const json& intro = o["components"]["VLRAnimateUI"];
    EXPECT_TRUE(intro["isAnimating"].get<bool>()) << panel;
    EXPECT_GT(intro["animationTime"].get<double>(), 0.05) << panel;
    EXPECT_GT(o["components"]["RectTransform"]["anchoredPosition"][1].get<double>(), 1.0) << panel;
  }
  json done = runGame(120, kGameOver, levelUp);
  for (const char* panel : {"HUD/GameOverCanvas", "HUD/CongratulationsCanvas"}) {
    const json& o = object(done, panel);
    EXPECT_FALSE(o["components"]["VLRAnimateUI"]["isAnimating"].get<bool>()) << panel;
    EXPECT_NEAR(o["components"]["RectTransform"]["anchoredPosition"][1].get<double>(), 0.0, 1e-4) << panel;
    EXPECT_NEAR(o["components"]["CanvasGroup"]["alpha"].get<double>(), 1.0, 1e-6) << panel;
    EXPECT_NEAR(
        object(done, std::string(panel) + "/Dim")["components"]["RectTransform"]["anchoredPosition"][1].get<double>(),
        0.0, 1e-4);
  }
  EXPECT_EQ(done["logCounts"]["errors"], 0) << output();
}

TEST_F(EffectsRun, OneSharedExplosionEffectAndUntaggedExplosions) {
  json dump = runGame(5, "");
  int tagged = 0;
  for (const json& o : dump["objects"])
    if (o["tag"] == "ExplosionFX") {
      ++tagged;
      EXPECT_TRUE(o["components"].contains("ParticleSystem")) << o["path"];
    }
  EXPECT_EQ(tagged, 1);
}

TEST_F(EffectsRun, TheBrutesFallShakesTheViewAndLeavesTheCameraWhereItFollows) {
  // A section with a brute drop, shown alone; its first brute comes at once and lands before the hits.
  const std::string section = "--section SmallMap3";
  const std::string bruteNow =
      R"({"frame": 0, "set": {"name": "Brute Drop", "component": "SpawnerD", "field": "spawnDelay", "value": 0}})";
  const std::string hurt = bruteNow + R"(,
    {"frame": 30, "send": {"name": "Brute", "message": "Hurt"}},
    {"frame": 31, "send": {"name": "Brute", "message": "Hurt"}},
    {"frame": 32, "send": {"name": "Brute", "message": "Hurt"}})";
  json shaking = runGame(40, hurt, section);
  const json& shake = object(shaking, "Points/BlastShake")["components"]["VLRShakeCamera"];
  EXPECT_TRUE(shake["isShaking"].get<bool>());
  EXPECT_LT(shake["strength"][0].get<double>(), shake["strengthDefault"][0].get<double>());
  // Long after the shake: the camera is where the same run without it has the camera.
  json after = runGame(150, hurt, section);
  EXPECT_TRUE(std::none_of(after["objects"].begin(), after["objects"].end(), [](const json& o) {
    return o["name"] == "Brute";
  })) << "the brute was not killed";
  json calm = runGame(150, bruteNow, section);
  for (int axis : {0, 1})
    EXPECT_NEAR(object(after, "CameraMain")["position"][axis].get<double>(),
                object(calm, "CameraMain")["position"][axis].get<double>(), 1e-4)
        << axis;
  EXPECT_EQ(after["logCounts"]["errors"], 0) << output();
}

}  // namespace

// The camera shakes and effects of the real Game scene, run headless by the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class EffectsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velorra-fx-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The dump after `frames` frames of the Game scene with this input timeline and options.
  json runGame(int frames, const std::string& events, const std::string& options = {}) {
    std::ofstream(dir / "input.json") << R"({"events": [)" << events << "]}";
    const fs::path dump = dir / ("dump-" + std::to_string(frames) + ".json");
    std::string cmd = "timeout -s KILL 120 " + std::string(VELORRA_EXE) + " --headless --quiet --prefs " +
                      (dir / "prefs").string() + " --scene Game --seed 1 --frames " + std::to_string(frames) +
                      " --input " + (dir / "input.json").string() + " --dump " + dump.string() + " " + options + " > " +
                      (dir / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output();
    std::ifstream in(dump);
    return json::parse(in);
  }
  std::string output() {
    std::ifstream in(dir / "out.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static const json& object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
      if (o["path"] == path) return o;
    static const json none;
    ADD_FAILURE() << "no object " << path;
    return none;
  }
  fs::path dir;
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

// Rewarded adverts from the real start menu, run headless by the real executable with the
// scripted advertising service.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class AdsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velorra-ads-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The dump after `frames` frames from the start menu with this input timeline and options. The
  // store starts with 0 coins (a first launch would have the shops grant their opening balance),
  // so what an advert pays is what the dump holds.
  json runMenu(int frames, const std::string& events, const std::string& options = {}) {
    std::ofstream(dir / "input.json") << R"({"events": [)" << events << "]}";
    const fs::path dump = dir / "dump.json";
    std::string cmd = "timeout -s KILL 120 " + std::string(VELORRA_EXE) + " --headless --quiet --prefs " +
                      (dir / "prefs").string() + " --pref Money=float:0 --scene VLRStartMenu --seed 1 --frames " + std::to_string(frames) +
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
  static float money(const json& dump) {
    const json& prefs = dump["prefs"];
    return prefs.contains("Money") ? prefs["Money"]["value"].get<float>() : 0.f;
  }
  static int lines(const json& dump, const std::string& text) {
    int n = 0;
    for (const json& l : dump["log"]) n += l["text"] == text;
    return n;
  }
  fs::path dir;
};

const char* kWatch = R"({"frame": %d, "send": {"name": "WatchAdvert", "message": "ShowRewardedAd"}})";

std::string watchAt(int frame) {
  char text[160];
  std::snprintf(text, sizeof text, kWatch, frame);
  return text;
}

TEST_F(AdsRun, RewardedAdvertFromTheMenuAddsItsCoinsAndShowsThem) {
  const json dump = runMenu(60, watchAt(10) + "," + watchAt(11) + "," + watchAt(30), "--ads finished:5,skipped");
  // The press at frame 11 comes while the first advert shows and does nothing; the third is skipped.
  EXPECT_FLOAT_EQ(money(dump), 50.f);
  EXPECT_EQ(lines(dump, "The ad was successfully shown."), 1);
  EXPECT_EQ(lines(dump, "The ad was skipped before reaching the end."), 1);
  bool shown = false;
  for (const json& o : dump["objects"]) {
    if (o["path"] != "AdsCanvas/Coins/Amount") continue;
    EXPECT_EQ(o["components"]["Text"]["text"], "50") << o.dump();
    shown = true;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(dump["logCounts"]["errors"], 0) << output();
}

TEST_F(AdsRun, ResultAfterASceneLoadIsPaidOnceAndCallsNothingDestroyed) {
  const json dump = runMenu(200, watchAt(10) + R"(, {"frame": 12, "send": {"name": "Play", "message": "LoadLevel"}})",
                            "--ads finished:90");
  EXPECT_EQ(dump["scene"], "Game");
  EXPECT_FLOAT_EQ(money(dump), 50.f);
  EXPECT_EQ(lines(dump, "The ad was successfully shown."), 1);
  EXPECT_EQ(dump["logCounts"]["errors"], 0) << output();
}

TEST_F(AdsRun, FailedAdvertShowsTheErrorScreenAndABadScriptIsRefused) {
  const json dump = runMenu(30, watchAt(10), "--ads failed");
  EXPECT_FLOAT_EQ(money(dump), 0.f);
  EXPECT_EQ(lines(dump, "The ad failed to be shown."), 1);
  bool errorScreen = false;
  for (const json& o : dump["objects"])
    errorScreen = errorScreen || (o["path"] == "AdsCanvas/AdError" && o["activeSelf"]);
  EXPECT_TRUE(errorScreen);
  const std::string cmd = "timeout -s KILL 60 " + std::string(VELORRA_EXE) +
                          " --headless --frames 1 --ads sometimes > " + (dir / "bad.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  std::ifstream in(dir / "bad.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("--ads"), std::string::npos) << ss.str();
}

}  // namespace

// Rewarded adverts from the real start menu, run headless by the real executable with the
// scripted advertising service.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

using nlohmann::json;

namespace {

class AdsRun : public e2e::GameRun {
 protected:
  // The dump after `frames` frames from the start menu with this input timeline and options. The
  // store starts with 0 coins (a first launch would have the shops grant their opening balance),
  // so what an advert pays is what the dump holds.
  json runMenu(int frames, const std::string& events, const std::string& options = {}) {
    const auto input = writeFile("input.json", R"({"events": [)" + events + "]}");
    return runForDump("--pref Money=float:0 --scene VLRStartMenu --seed 1 --frames " + std::to_string(frames) +
                      " --input " + input.string() + " " + options);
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
  EXPECT_EQ(e2e::componentField(dump, "AdsCanvas/Coins/Amount", "Text", "text"), "50");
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
  const json* errorScreen = e2e::findObject(dump, "AdsCanvas/AdError");
  EXPECT_TRUE(errorScreen && errorScreen->value("activeSelf", false));
  const int status = runAsGiven("--headless --frames 1 --ads sometimes");
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1);
  EXPECT_NE(output().find("--ads"), std::string::npos) << output();
}

}  // namespace

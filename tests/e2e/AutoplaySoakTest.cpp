// The autoplay bot plays the real game headless from the first scene for minutes of game time:
// it gets through the menus, runs end in game overs and start again, and the live objects and
// the process's memory stay flat. The same seed gives the same runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

using nlohmann::json;

namespace {

class AutoplaySoak : public e2e::GameRun {
 protected:
  // Plays `frames` frames from the first scene; returns the bot's report and fills `summary`.
  // Minutes of game time under the sanitizers: no time limit.
  json play(const std::string& name, int seed, long frames, const std::string& extra = "") {
    const auto report = dir / (name + ".json");
    const std::string args = "--headless --autoplay --quiet --prefs " + (dir / ("prefs-" + name)).string() +
                             " --seed " + std::to_string(seed) + " --frames " + std::to_string(frames) +
                             " --autoplay-report " + report.string() + " " + extra;
    const int status = runAsGiven(args, {}, 0);
    summary = output();
    EXPECT_EQ(status, 0) << args << "\n" << summary;
    return e2e::readJson(report);
  }

  std::string summary;
};

TEST_F(AutoplaySoak, PlaysRunAfterRunWithObjectsAndMemoryFlat) {
  // Ten minutes of game time from the first scene; the bot plays runs of about that length, so
  // the script ends five of them early (a death as the controller hears of it) to take it
  // through restarts and, after the fourth, the start menu.
  const json report = play("soak", 3, 36000, std::string("--input ") + VELORRA_GAME_OVERS);
  EXPECT_GE(report["gameOvers"].get<int>(), 5);
  EXPECT_GE(report["menuVisits"].get<int>(), 1);
  EXPECT_NE(summary.find("errors=0 "), std::string::npos) << summary;
  // The run ends in the Game scene, reached through the menus.
  EXPECT_NE(summary.find("scene=Game "), std::string::npos) << summary;
  const json& runs = report["runs"];
  ASSERT_GE(runs.size(), 5u) << report.dump(1);
  for (const json& r : runs) {
    EXPECT_GT(r["seconds"].get<double>(), 30.0);
    EXPECT_GE(r["sections"].get<int>(), 1);
  }
  const json& samples = report["samples"];
  ASSERT_GE(samples.size(), 9u);
  // The objects of a playing scene come and go: the last minutes hold no more than the first
  // ones did at their busiest, with room for a few more enemies on screen.
  std::size_t early = 0, late = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const auto n = samples[i]["objects"].get<std::size_t>();
    (i <= 4 ? early : late) = std::max(i <= 4 ? early : late, n);
  }
  EXPECT_LE(late, early + early / 4) << report["samples"].dump();
  // Memory: sanitizers keep freed blocks in quarantine, so only the plain build is held to it.
  if (!VELORRA_SANITIZED) {
    const long long start = samples[1]["residentKiB"].get<long long>();
    const long long end = samples.back()["residentKiB"].get<long long>();
    EXPECT_LT(end - start, 32 * 1024) << report["samples"].dump();
  }
}

TEST_F(AutoplaySoak, TheSameSeedPlaysTheSameRuns) {
  const std::string gameOvers = std::string("--input ") + VELORRA_GAME_OVERS;
  const json a = play("a", 5, 15000, gameOvers), b = play("b", 5, 15000, gameOvers);
  ASSERT_GE(a["runs"].size(), 3u);
  EXPECT_EQ(a["runs"], b["runs"]);
  ASSERT_EQ(a["samples"].size(), b["samples"].size());
  for (std::size_t i = 0; i < a["samples"].size(); ++i)
    EXPECT_EQ(a["samples"][i]["objects"], b["samples"][i]["objects"]);
}

TEST_F(AutoplaySoak, NeedsHeadless) {
  EXPECT_EQ(runAsGiven("--autoplay"), 2);
  EXPECT_NE(output().find("--autoplay needs --headless"), std::string::npos) << output();
}

}  // namespace

// The whole level, headless, with the real content: 620 s of game time (37,200 frames at 60 Hz)
// with a scripted player kept alive by its input file. The dumps along the run show the map
// sequence, the arrivals from the spawners, the coins and the finale; the same seed gives the
// same run and another seed another order of sections.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"

using e2e::object;
using e2e::readJson;
using nlohmann::json;

namespace {

constexpr long kFrames = 37200;
// Game time is frames / 60: each switch of the sequence is checked a second before and after.
const std::vector<long> kDumpFrames = {60,    8700,  8820,  12300, 12420, 21060, 21180,
                                       24660, 24780, 33420, 33540, 37020, 37140};

class LevelRun : public e2e::GameRun {
 protected:
  // Runs the Game scene with the level input, on a store of its own; the dumps go to <name>.json
  // and <name>-NNNNNN.json. The whole level takes minutes under the sanitizers: no time limit.
  void runLevel(const std::string& name, int seed, long frames, const std::vector<long>& dumpFrames = {}) {
    std::string list;
    for (long f : dumpFrames) list += (list.empty() ? "" : ",") + std::to_string(f);
    const std::string args = "--headless --quiet --scene Game --prefs " + (dir / ("prefs-" + name)).string() +
                             " --seed " + std::to_string(seed) + " --frames " + std::to_string(frames) + " --input " +
                             VELORRA_LEVEL_INPUT + " --dump " + (dir / (name + ".json")).string() +
                             (list.empty() ? "" : " --dump-frames " + list);
    ASSERT_EQ(runAsGiven(args, {}, 0), 0) << args << "\n" << output();
  }
  json dump(const std::string& name, long frame = -1) {
    char number[16];
    std::snprintf(number, sizeof number, "-%06ld", frame);
    return readJson(dir / (name + (frame < 0 ? "" : number) + ".json"));
  }
  static bool has(const json& d, const std::string& path) { return e2e::findObject(d, path) != nullptr; }
  static bool active(const json& d, const std::string& path) { return object(d, path).value("active", false); }
  // Enemies in the level (spawned copies are top-level objects named after their templates).
  static int enemies(const json& d) {
    int n = 0;
    for (const json& o : d["objects"])
      if (o["path"] == o["name"] && (o["name"] == "Walker" || o["name"] == "Flyer" || o["name"] == "Brute")) ++n;
    return n;
  }
  // The order the map sequence drew: its lists of large and small sections after the shuffle.
  static std::pair<std::vector<std::string>, std::vector<std::string>> order(const json& d) {
    const json& test = object(d, "Map Sequence")["components"]["Test"];
    return {test["Large"].get<std::vector<std::string>>(), test["Small"].get<std::vector<std::string>>()};
  }
};

TEST_F(LevelRun, SectionsSwitchInTurnEnemiesKeepComingCoinsCountAndThePartyEndsIt) {
  runLevel("run", 1, kFrames, kDumpFrames);
  json first = dump("run", 60);
  auto [large, small] = order(first);
  ASSERT_EQ(large.size(), 3u);
  ASSERT_EQ(small.size(), 3u);
  std::vector<std::string> sections = large;
  sections.insert(sections.end(), small.begin(), small.end());
  // What is on in each stretch of the run: large, small, large, small, large, small, party.
  const std::vector<std::string> on = {large[0], small[0], large[1], small[1], large[2], small[2], "Party"};
  auto expectOnly = [&](long frame, const std::string& which) {
    SCOPED_TRACE("frame " + std::to_string(frame) + ": " + which);
    json d = dump("run", frame);
    for (const std::string& s : sections) EXPECT_EQ(active(d, s), s == which) << s;
    EXPECT_EQ(active(d, "Party"), which == "Party");
    EXPECT_TRUE(has(d, "Hero")) << "the hero is alive";
    EXPECT_EQ(d["logCounts"]["errors"], 0) << d["log"].dump();
  };
  expectOnly(60, on[0]);
  for (std::size_t k = 0; k < 6; ++k) {
    expectOnly(kDumpFrames[1 + 2 * k], on[k]);      // a second before the switch
    expectOnly(kDumpFrames[2 + 2 * k], on[k + 1]);  // a second after it
  }
  json last = dump("run");
  EXPECT_NEAR(last["time"].get<double>(), 620.0, 1e-3);
  EXPECT_TRUE(active(last, "Party"));
  EXPECT_TRUE(has(last, "Hero"));
  EXPECT_EQ(last["logCounts"]["errors"], 0) << last["log"].dump();

  // Enemies arrive all along: some are in the level at every checked time, and the hero's
  // rockets kill more of them as the run goes on.
  int skullsBefore = -1;
  for (long frame : {60L, 8700L, 21060L, 33420L, 37140L}) {
    SCOPED_TRACE(frame);
    json d = dump("run", frame);
    if (frame > 60) {
      EXPECT_GT(enemies(d), 0);
    }
    int skulls = object(d, "Score")["components"]["Score"]["ScoreAdd"];
    EXPECT_GT(skulls, skullsBefore);
    skullsBefore = skulls;
    // Nothing piles up: the level holds about as many objects late in the run as early on.
    EXPECT_LT(d["objects"].size(), first["objects"].size() + 100);
  }
  EXPECT_GT(skullsBefore, 50);

  // Each coin the hero touched is gone and counted once in the run's score.
  auto coinsIn = [](const json& d) {
    int n = 0;
    for (const json& o : d["objects"]) {
      const std::string path = o["path"];
      n += o["name"].get<std::string>().rfind("Coin ", 0) == 0 && path.rfind("Sections/", 0) == 0;
    }
    return n;
  };
  const int coins = coinsIn(first), left = coinsIn(last);
  const float score = object(last, "GameController")["components"]["VLRGameController"]["score"];
  EXPECT_GT(coins - left, 5);
  EXPECT_FLOAT_EQ(score, float(coins - left));
}

TEST_F(LevelRun, SameSeedSameRunAnotherSeedAnotherOrder) {
  runLevel("a", 1, kFrames, {21060});
  runLevel("b", 1, kFrames, {21060});
  EXPECT_EQ(dump("a", 21060), dump("b", 21060));
  EXPECT_EQ(dump("a"), dump("b"));
  // Another seed shuffles the sections differently (the order is drawn on the first frame).
  runLevel("c", 2, 2);
  EXPECT_NE(order(dump("a")), order(dump("c")));
}

// A designer's look at one section: the sequence stays off, the section is on from the start
// and the hero and the camera stand at its middle.
TEST_F(LevelRun, SectionPreviewShowsOneSectionAlone) {
  ASSERT_EQ(runAsGiven("--headless --quiet --scene Game --section SmallMap2 --frames 120 --dump " +
                       (dir / "preview.json").string()),
            0)
      << output();
  json d = dump("preview");
  for (const char* s : {"LargeMap1", "LargeMap2", "LargeMap3", "SmallMap1", "SmallMap3"})
    EXPECT_FALSE(active(d, std::string("Sections/") + s)) << s;
  EXPECT_TRUE(active(d, "Sections/SmallMap2"));
  EXPECT_FALSE(active(d, "Party"));
  EXPECT_NEAR(object(d, "Hero")["position"][0].get<float>(), 37.f, 0.5f);  // its "Preview" spot
  EXPECT_EQ(d["logCounts"]["errors"], 0) << d["log"].dump();
  EXPECT_EQ(runAsGiven("--headless --quiet --scene Game --section Nowhere --frames 1"), 1);
  EXPECT_NE(output().find("no object named 'Nowhere'"), std::string::npos) << output();
}

// The tester's hand of the scripted run: "set" writes a number field; what names nothing is an
// error line and the run goes on; a malformed event refuses the script.
TEST_F(LevelRun, ScriptedSetWritesANumberField) {
  writeFile("set.json", R"J({"events": [
    {"frame": 5, "set": {"tag": "Player", "component": "PlayerHealth", "field": "health", "value": 42}},
    {"frame": 6, "set": {"name": "Hero", "component": "PlayerHealth", "field": "ouchClips", "value": 1}},
    {"frame": 7, "set": {"name": "Nobody", "component": "PlayerHealth", "field": "health", "value": 1}}]})J");
  ASSERT_EQ(runAsGiven("--headless --quiet --scene Game --frames 10 --input " + (dir / "set.json").string() +
                       " --dump " + (dir / "set.json.out.json").string()),
            0)
      << output();
  json d = dump("set.json.out");
  EXPECT_FLOAT_EQ(object(d, "Hero")["components"]["PlayerHealth"]["health"].get<float>(), 42.f);
  EXPECT_EQ(d["logCounts"]["errors"], 2) << d["log"].dump();
  EXPECT_NE(output().find("no number field of that name"), std::string::npos);
  EXPECT_NE(output().find("no active object"), std::string::npos);
  writeFile("bad.json", R"J({"events": [{"frame": 1, "set": {"tag": "Player", "field": "health", "value": 1}}]})J");
  EXPECT_EQ(runAsGiven("--headless --quiet --scene Game --frames 1 --input " + (dir / "bad.json").string()), 2);
  EXPECT_NE(output().find("\"set\" needs"), std::string::npos) << output();
}

}  // namespace

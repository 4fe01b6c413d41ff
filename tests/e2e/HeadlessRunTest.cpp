// Runs the real executable on the real content, headless, and checks its dump and stored
// preferences.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace fs = std::filesystem;
using e2e::findObject;
using e2e::occurrences;
using e2e::readJson;
using nlohmann::json;

namespace {

class HeadlessRun : public e2e::GameRun {
 protected:
  // A count of the summary line on stdout ("errors=3"), -1 when missing.
  long summaryCount(const std::string& name) {
    std::string out = output();
    std::size_t at = out.find("velorra: scene=");
    if (at == std::string::npos) return -1;
    at = out.find(" " + name + "=", at);
    if (at == std::string::npos) return -1;
    return std::stol(out.substr(at + name.size() + 2));
  }
  // Starts `velorra --headless --quiet --prefs <dir>/prefs --frames 100000000 <extra>` in the
  // background: its process id, -1 when it could not be started.
  pid_t startLongRun(const std::vector<std::string>& extra = {}) {
    const std::string prefs = (dir / "prefs").string();
    std::vector<const char*> argv = {VELORRA_EXE,   "--headless", "--quiet",  "--prefs",
                                     prefs.c_str(), "--frames",   "100000000"};
    for (const std::string& a : extra) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
      ::execv(VELORRA_EXE, const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    return child;
  }
  // Waits until the long run holds the store's lock (it is under way), and a little longer.
  void waitUntilUnderWay() {
    for (int i = 0; i < 200 && !fs::exists(dir / "prefs" / "prefs.lock"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
};

TEST_F(HeadlessRun, ScoreMessagesAndGameOverAreStoredAndShown) {
  writeFile("input.json", R"J({"events": [
    {"frame": 30, "button": "Cancel", "down": true}, {"frame": 31, "button": "Cancel", "down": false},
    {"frame": 70, "send": {"tag": "GameController", "message": "ChangeScore", "float": 7.2}},
    {"frame": 80, "send": {"name": "Score", "message": "IncreaseTeset"}},
    {"frame": 100, "send": {"tag": "GameController", "message": "GameOver", "float": 0.5}}
  ]})J");
  ASSERT_EQ(run("--scene Game --frames 200 --input " + (dir / "input.json").string() + " --dump " +
                (dir / "dump.json").string()),
            0)
      << output();
  json dump = readJson(dir / "dump.json");
  EXPECT_EQ(dump["scene"], "Game");
  EXPECT_EQ(dump["timeScale"], 0.0);  // the pause key at frame 30 was ignored; game over stopped time
  const json* over = findObject(dump, "HUD/GameOverCanvas");
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE((*over)["active"].get<bool>());
  EXPECT_EQ((*findObject(dump, "HUD/GameOverCanvas/Base/TextScore"))["components"]["Text"]["text"], "7.2");
  EXPECT_EQ((*findObject(dump, "HUD/GameOverCanvas/Base/Skull Score"))["components"]["Text"]["text"], "10000");
  EXPECT_EQ(findObject(dump, "HUD/PauseCanvas"), nullptr);
  const json& prefs = dump["prefs"];
  EXPECT_EQ(prefs["skullsCollected"]["type"], "int");
  EXPECT_EQ(prefs["skullsCollected"]["value"], 10000);
  EXPECT_EQ(prefs["currentLevel"]["value"], 1);
  EXPECT_NEAR(prefs["Money"]["value"].get<double>(), 7.2, 1e-5);
  EXPECT_NEAR(prefs["GameHighScore"]["value"].get<double>(), 7.2, 1e-5);
  EXPECT_EQ(prefs["GameSkullHighScore"]["type"], "float");

  // The store on disk holds the same, and a second run builds on it.
  ASSERT_EQ(run("--scene Game --frames 200 --input " + (dir / "input.json").string() + " --dump " +
                (dir / "dump2.json").string()),
            0)
      << output();
  json second = readJson(dir / "dump2.json")["prefs"];
  EXPECT_EQ(second["skullsCollected"]["value"], 20000);
  EXPECT_EQ(second["currentLevel"]["value"], 2);
  EXPECT_NEAR(second["Money"]["value"].get<double>(), 14.4, 1e-4);
  EXPECT_TRUE(second.contains("Death1"));  // 10000 lifetime skulls at the start of the second run
}

TEST_F(HeadlessRun, SameSeedAndInputGiveTheSameDump) {
  writeFile("input.json", R"J({"events": [{"frame": 5, "axis": "Horizontal", "value": 1.0},
    {"frame": 70, "send": {"tag": "GameController", "message": "ChangeScore", "float": 3}},
    {"frame": 90, "send": {"tag": "GameController", "message": "GameOver", "float": 0.5}}]})J");
  std::string common = "--scene Game --frames 150 --seed 7 --input " + (dir / "input.json").string();
  ASSERT_EQ(run(common + " --dump " + (dir / "a.json").string()), 0) << output();
  fs::remove_all(dir / "prefs");
  ASSERT_EQ(run(common + " --dump " + (dir / "b.json").string()), 0) << output();
  EXPECT_EQ(readJson(dir / "a.json"), readJson(dir / "b.json"));
}

TEST_F(HeadlessRun, BadArgumentsAndUnknownSceneFailClearly) {
  EXPECT_EQ(run("--frames"), 2);
  EXPECT_NE(output().find("--frames needs a value"), std::string::npos);
  EXPECT_EQ(run("--frames ten"), 2);
  EXPECT_NE(output().find("--frames expects a whole number, got 'ten'"), std::string::npos);
  EXPECT_EQ(run("--pref Money=float:lots"), 2);
  EXPECT_NE(output().find("--pref expects a number, got 'lots'"), std::string::npos);
  EXPECT_EQ(run("--pref Money=double:3"), 2);
  EXPECT_NE(output().find("--pref type must be int or float"), std::string::npos);
  // Numbers past what their option takes are refused, not wrapped or carried into the run.
  for (const char* option : {"--dt nan", "--dt inf", "--dt 0", "--size 4294967312x720", "--seed -1",
                             "--seed 4294967296", "--pref Money=float:1e39"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(run(std::string(option) + " --frames 1"), 2) << output();
    EXPECT_NE(output().find(std::string(option).substr(2, 3)), std::string::npos) << output();
  }
  EXPECT_EQ(run("--scene Nowhere --frames 1"), 1);
  EXPECT_NE(output().find("cannot load scene 'Nowhere'"), std::string::npos);
  writeFile("bad.json", "{\"events\": [{\"frame\": 1, \"button\": \"Jump\"}]}");
  EXPECT_EQ(run("--frames 1 --input " + (dir / "bad.json").string()), 2);
  EXPECT_NE(output().find("event 0: a button or key event needs \"down\""), std::string::npos);
  writeFile(
      "two.json",
      R"J({"events": [{"frame": 1, "send": {"tag": "GameController", "message": "ChangeScore", "float": 1, "int": 2}}]})J");
  EXPECT_EQ(run("--frames 1 --input " + (dir / "two.json").string()), 2);
  EXPECT_NE(output().find("carries at most one argument"), std::string::npos);
  writeFile("broken.json", "{\"events\": [");
  EXPECT_EQ(run("--frames 1 --input " + (dir / "broken.json").string()), 2);
  EXPECT_NE(output().find("malformed JSON at line 1"), std::string::npos);
}

TEST_F(HeadlessRun, PresetPreferencesAndCorruptStoreKeptAside) {
  fs::create_directories(dir / "prefs");
  writeFile("prefs/prefs.json", "{ not json");
  ASSERT_EQ(run("--frames 2 --pref currentLevel=int:14 --dump " + (dir / "d.json").string()), 0) << output();
  json dump = readJson(dir / "d.json");
  EXPECT_EQ(dump["prefs"]["currentLevel"]["value"], 14);
  bool keptAside = false;
  for (const auto& e : fs::directory_iterator(dir / "prefs"))
    keptAside |= e.path().filename().string().rfind("prefs.json.", 0) == 0 &&
                 e.path().filename().string().find("tmp") == std::string::npos;
  EXPECT_TRUE(keptAside);
  // The broken file is an error line of the run's log: in the dump and in the summary's count.
  bool reported = false;
  for (const auto& line : dump["log"])
    reported |= line["severity"] == "error" && line["text"].get<std::string>().find("prefs.json") != std::string::npos;
  EXPECT_TRUE(reported) << dump["log"].dump(2);
  EXPECT_EQ(summaryCount("errors"), dump["logCounts"]["errors"].get<long>()) << output();
}

// A sprite that does not draw is an error line: the dump's log, its counts, the summary line
// and stderr (errors are echoed even with --quiet) all show it the same.
TEST_F(HeadlessRun, DrawingErrorIsCountedAlikeEverywhere) {
  fs::copy(VELORRA_SOURCE_CONTENT, dir / "content", fs::copy_options::recursive);
  std::ofstream(dir / "content" / "sprites" / "bg" / "bg_far.svg") << "<svg this is not";
  ASSERT_EQ(run("--scene Game --frames 3 --content " + (dir / "content").string() + " --screenshot " +
                (dir / "shot.png").string() + " --dump " + (dir / "d.json").string()),
            0)
      << output();
  json dump = readJson(dir / "d.json");
  long errors = 0;
  bool named = false;
  for (const json& line : dump["log"]) {
    if (line["severity"] != "error") continue;
    ++errors;
    named |= line["text"].get<std::string>().find("bg_far.svg") != std::string::npos;
  }
  EXPECT_TRUE(named) << dump["log"].dump(2);
  EXPECT_EQ(dump["logCounts"]["errors"].get<long>(), errors);
  EXPECT_EQ(summaryCount("errors"), errors) << output();
  EXPECT_EQ(summaryCount("warnings"), dump["logCounts"]["warnings"].get<long>()) << output();
  std::istringstream err(output());
  long echoed = 0;
  for (std::string line; std::getline(err, line);) echoed += line.rfind("error: ", 0) == 0;
  EXPECT_EQ(echoed, errors) << output();
}

TEST_F(HeadlessRun, TerminationSignalStillWritesTheStore) {
  const pid_t child = startLongRun({"--pref", "Money=float:42.5"});
  ASSERT_GE(child, 0);
  waitUntilUnderWay();
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  json stored = readJson(dir / "prefs" / "prefs.json");
  EXPECT_NE(stored.dump().find("42.5"), std::string::npos) << stored.dump();
}

TEST_F(HeadlessRun, SecondCopyOnTheSameStoreIsRefused) {
  const pid_t child = startLongRun();
  ASSERT_GE(child, 0);
  waitUntilUnderWay();
  EXPECT_EQ(run("--frames 1"), 2);
  EXPECT_NE(output().find("in use by another running copy"), std::string::npos) << output();
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
}

// An unwritable save folder does not stop the game: it plays, says on screen that progress
// cannot be saved and why, and keeps trying.
TEST_F(HeadlessRun, UnwritableSaveFolderStartsAndSaysSoOnScreen) {
  writeFile("prefs", "a file where the save folder should be");
  ASSERT_EQ(run("--scene Game --frames 30 --pref Money=int:5 --dump " + (dir / "d.json").string()), 0) << output();
  json dump = readJson(dir / "d.json");
  const json* banner = findObject(dump, "SaveProblemBanner");
  ASSERT_NE(banner, nullptr) << output();
  const std::string text = (*banner)["components"]["ScreenText"]["text"].get<std::string>();
  EXPECT_NE(text.find("Progress cannot be saved: cannot create the preferences folder " + (dir / "prefs").string()),
            std::string::npos)
      << text;
  EXPECT_EQ(dump["prefs"]["Money"]["value"], 5) << "the run keeps its progress in memory";
  EXPECT_NE(output().find("tries again every"), std::string::npos) << output();
}

// What stands in place of a file the game reads never blocks the start or fills memory: a FIFO
// or a device is refused at once, naming the file. The player's own files are reported and the
// game starts; an input timeline given on the command line is an error.
TEST_F(HeadlessRun, FilesThatAreNoRegularFilesNeverBlockTheStart) {
  struct Case {
    const char* what;
    const char* file;    // inside the run's folder
    bool fifo;           // else a link to /dev/zero
    const char* option;  // what the run is given
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"stored preferences as a FIFO", "prefs/prefs.json", true, "", 0, " is broken (not a regular file but a FIFO)"},
      {"stored preferences as /dev/zero", "prefs/prefs.json", false, "", 0,
       " is broken (not a regular file but a device)"},
      {"controls as a FIFO", "prefs/controls.json", true, "", 0, ": not a regular file but a FIFO"},
      {"controls as /dev/zero", "prefs/controls.json", false, "", 0, ": not a regular file but a device"},
      {"input timeline as a FIFO", "input.json", true, "--input ", 2, ": not a regular file but a FIFO"},
      {"input timeline as /dev/zero", "input.json", false, "--input ", 2, ": not a regular file but a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "prefs");
    fs::create_directories(dir / "prefs");
    const fs::path file = dir / c.file;
    fs::remove(file);
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", file);
    }
    const std::string option = *c.option ? std::string(c.option) + file.string() : std::string();
    EXPECT_EQ(run("--frames 3 " + option), c.exitCode) << output();
    EXPECT_NE(output().find(file.string() + c.says), std::string::npos) << output();
  }
}

// A content file replaced by a FIFO, a device or an oversized file is a content error naming
// the file, in the check and in a run, never a hang.
TEST_F(HeadlessRun, ContentFileThatIsNoRegularFileIsAContentError) {
  struct Case {
    const char* file;
    const char* what;  // "fifo", "zero" or "large"
    const char* says;
  };
  const Case cases[] = {
      {"project.json", "fifo", ": not a regular file but a FIFO"},
      {"sprites/sprites.json", "zero", ": not a regular file but a device"},
      {"animations/HeroDie.anim.json", "large", ": larger than the 16777216 bytes"},
      {"scenes/Game.json", "large", ": larger than the 16777216 bytes"},
      // Scenes and templates are found by listing the folders, which lists regular files only.
      {"templates/Wall.json", "fifo", "no template named 'Wall'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path content = dir / "content";
    fs::remove_all(content);
    fs::copy(VELORRA_SOURCE_CONTENT, content, fs::copy_options::recursive);
    const fs::path file = content / c.file;
    const std::string kind = c.what;
    if (kind == "large") {
      std::ofstream(file, std::ios::app) << std::string((16u << 20) + 1, ' ');
    } else {
      fs::remove(file);
      if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
      } else {
        fs::create_symlink("/dev/zero", file);
      }
    }
    const int status = runAsGiven("check --content " + content.string());
    EXPECT_NE(status, 0) << output();
    EXPECT_NE(status, -1) << output();
    const std::string said = c.says[0] == ':' ? file.string() + c.says : std::string(c.says);
    EXPECT_NE(output().find(said), std::string::npos) << output();
  }
}

// A sprite whose file is a FIFO is one error naming it and a placeholder; the run goes on.
TEST_F(HeadlessRun, SpriteFileThatIsAFifoIsAnErrorNotAHang) {
  fs::copy(VELORRA_SOURCE_CONTENT, dir / "content", fs::copy_options::recursive);
  const fs::path sprite = dir / "content" / "sprites" / "bg" / "bg_far.svg";
  fs::remove(sprite);
  ASSERT_EQ(::mkfifo(sprite.c_str(), 0644), 0);
  ASSERT_EQ(run("--scene Game --frames 3 --content " + (dir / "content").string() + " --screenshot " +
                (dir / "shot.png").string()),
            0)
      << output();
  EXPECT_NE(output().find(sprite.string() + ": cannot open SVG file: not a regular file but a FIFO"), std::string::npos)
      << output();
}

// SIGTERM ends the run at any point, also while it starts; a run under way still writes the
// store (TerminationSignalStillWritesTheStore).
TEST_F(HeadlessRun, TerminationSignalDuringStartUpEndsTheRun) {
  fs::create_directories(dir / "prefs");
  // Before files were read as regular files only, this FIFO held the start-up forever.
  ASSERT_EQ(::mkfifo((dir / "prefs" / "prefs.json").c_str(), 0644), 0);
  for (int delayMs : {0, 20, 60, 150}) {
    SCOPED_TRACE(delayMs);
    const pid_t child = startLongRun();
    ASSERT_GE(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGTERM);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 3000 && done == 0; ++i) {
      done = ::waitpid(child, &status, WNOHANG);
      if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the run did not end within 30 s of SIGTERM";
    }
    const bool ended = (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) ||
                       (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(ended) << "status " << status;
    // The FIFO was kept aside by a run that got that far; put one back for the next round.
    if (!fs::exists(dir / "prefs" / "prefs.json")) ::mkfifo((dir / "prefs" / "prefs.json").c_str(), 0644);
  }
}

TEST(ContentCheck, EveryShippedSceneAndTemplateLoads) { EXPECT_EQ(e2e::runVelorra("check", "/dev/null"), 0); }

// A copy of the shipped content with one name broken: the check and a headless run both refuse
// it with the same error, naming the file's field and the name.
TEST_F(HeadlessRun, BrokenAssetNameFailsTheCheckAndTheRunAlike) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* error;
    bool inTheScene;  // false: a template only spawned later, so the scene itself loads
  };
  const Case cases[] = {
      {"templates/Wall.json", R"("sprite": "wall")", R"("sprite": "wal")",
       "component 'SpriteRenderer', field 'sprite': unknown sprite 'wal'", true},
      {"templates/Points.json", R"("clip": "PointsRise")", R"("clip": "PointRise")",
       "component 'Animation', field 'clip': unknown animation clip 'PointRise'", false},
      {"templates/Hero.json", R"("controller": "Hero")", R"("controller": "Heor")",
       "component 'Animator', field 'controller': unknown animator controller 'Heor'", true},
      {"scenes/Game.json", R"("font": "sans-bold")", R"("font": "sans-blod")", "field 'font': unknown font 'sans-blod'",
       true},
      {"animations/HeroDie.anim.json", R"("hero_dead")", R"("hero_daed")",
       "HeroDie.anim.json, component 'SpriteRenderer', field 'curves[0].keys[0]': unknown sprite 'hero_daed'", true},
      // A clip no file names is still checked.
      {"animations/Land.anim.json", R"({"path": "", "field": "scale.y")",
       R"({"component": "SpriteRenderer", "field": "sprite", "keys": [[0, "dust"]]}, {"path": "", "field": "scale.y")",
       "Land.anim.json, component 'SpriteRenderer', field 'curves[0].keys[0]': unknown sprite 'dust'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path content = dir / "content";
    fs::remove_all(content);
    fs::copy(VELORRA_SOURCE_CONTENT, content, fs::copy_options::recursive);
    std::string text = e2e::readText(content / c.file);
    std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    std::ofstream(content / c.file) << text;

    EXPECT_EQ(runAsGiven("--prefs " + (dir / "prefs").string() + " --content " + content.string() + " check"), 1);
    EXPECT_EQ(occurrences(output(), c.error), 1u) << output();
    EXPECT_NE(output().find("1 problems"), std::string::npos) << output();

    EXPECT_EQ(run("--content " + content.string() + " --scene Game --frames 5"), c.inTheScene ? 1 : 0);
    EXPECT_EQ(occurrences(output(), c.error), c.inTheScene ? 1u : 0u) << output();
  }
}

// Sound files are loaded by the check as a run loads them on first play, so a recipe that would
// be one error line and silence in play fails the check, naming the file and the line.
TEST_F(HeadlessRun, BrokenSoundFilesFailTheCheck) {
  struct Case {
    const char* file;
    const char* text;  // empty: a FIFO in its place
    const char* error;
  };
  const Case cases[] = {
      {"sounds/coin.sfx", "layer wobble\n", "coin.sfx:1: "},
      // Every value in range, 5 hours of sound in all.
      {"sounds/jump.sfx", "layer sine\n  repeat 30 every 600\n", "jump.sfx:"},
      {"sounds/landing.sfx", "", "landing.sfx: not a regular file"},
      {"sounds/extra.wav", "RIFF", "cannot load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path content = dir / "content";
    fs::remove_all(content);
    fs::copy(VELORRA_SOURCE_CONTENT, content, fs::copy_options::recursive);
    fs::remove(content / c.file);
    if (*c.text)
      std::ofstream(content / c.file) << c.text;
    else
      ASSERT_EQ(::mkfifo((content / c.file).c_str(), 0644), 0);
    EXPECT_EQ(runAsGiven("--prefs " + (dir / "prefs").string() + " --content " + content.string() + " check"), 1)
        << output();
    EXPECT_EQ(occurrences(output(), c.error), 1u) << output();
    EXPECT_NE(output().find(" 1 problems"), std::string::npos) << output();
  }
}

TEST_F(HeadlessRun, TwoTemplatesOfOneNameAreAContentError) {
  fs::path content = dir / "content";
  fs::copy(VELORRA_SOURCE_CONTENT, content, fs::copy_options::recursive);
  fs::create_directories(content / "templates" / "copies");
  fs::copy_file(content / "templates" / "Wall.json", content / "templates" / "copies" / "Wall.json");
  const std::string error = "template 'Wall' is defined more than once: " + (content / "templates/Wall.json").string() +
                            ", " + (content / "templates/copies/Wall.json").string();
  EXPECT_NE(runAsGiven("--prefs " + (dir / "prefs").string() + " --content " + content.string() + " check"), 0);
  EXPECT_EQ(occurrences(output(), error), 1u) << output();
  EXPECT_EQ(run("--content " + content.string() + " --scene Game --frames 5"), 1);
  EXPECT_NE(output().find(error), std::string::npos) << output();
}

}  // namespace

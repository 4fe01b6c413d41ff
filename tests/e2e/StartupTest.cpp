// How the executable starts: without a display, without --prefs, and with an input file that
// names controls the project does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

class Startup : public e2e::GameRun {
 protected:
  // Runs velorra with `env` (assignments for env(1)) and `args`; returns the exit code.
  int run(const std::string& env, const std::string& args) { return runAsGiven(args, env); }
};

TEST_F(Startup, WithoutADisplayTheWindowIsRefusedNamingHeadless) {
  const fs::path store = dir / "prefs";
  struct Case {
    const char* env;
    const char* says;
  };
  // The last one has a display variable but no server behind it: SDL must not fall back to
  // drawing off-screen.
  for (const Case& c :
       {Case{"-u DISPLAY -u WAYLAND_DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY"},
        Case{"DISPLAY=:0 SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=offscreen"},
        Case{"-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9876 SDL_AUDIODRIVER=dummy", "cannot open the window"}}) {
    SCOPED_TRACE(c.env);
    EXPECT_EQ(run(c.env, "--frames 5 --quiet --prefs " + store.string()), 1);
    EXPECT_NE(output().find(c.says), std::string::npos) << output();
    EXPECT_NE(output().find("use --headless"), std::string::npos) << output();
  }
}

TEST_F(Startup, HeadlessWithoutPrefsUsesAStoreOfItsOwnAndRemovesIt) {
  const fs::path tmp = dir / "tmp", data = dir / "data", home = dir / "home";
  fs::create_directories(tmp);
  const std::string env = "TMPDIR=" + tmp.string() + " XDG_DATA_HOME=" + data.string() + " HOME=" + home.string();
  ASSERT_EQ(run(env, "--headless --quiet --frames 3 --pref Money=int:5 --dump " + (dir / "d.json").string()), 0)
      << output();
  // The preset went into the run's own store...
  EXPECT_NE(e2e::readText(dir / "d.json").find("\"Money\""), std::string::npos);
  // ...which is gone, and the player's folders were never made.
  EXPECT_TRUE(fs::is_empty(tmp));
  EXPECT_FALSE(fs::exists(data));
  EXPECT_FALSE(fs::exists(home));
}

TEST_F(Startup, InputFileNamingWhatTheProjectDoesNotDefineIsAnError) {
  struct Case {
    const char* event;
    const char* says;
  };
  for (const Case& c : {
           Case{R"("button": "Jmup", "down": true)", "event 1: no button 'Jmup'"},
           Case{R"("axis": "Sideways", "value": 1)", "event 1: no axis 'Sideways'"},
           Case{R"("touchButton": "Jump", "down": true)", "event 1: no touch control 'Jump'"},
           Case{R"("touchAxis": "H", "value": 1)", "event 1: no touch control 'H'"},
           Case{R"("key": "f13", "down": true)", "event 1: no key 'f13'"},
           Case{R"("send": {"message": "ChangeScore", "tag": "GameController", "float": 1e39})",
                "event 1: the argument of \"send\": number 1e+39 is out of range"},
           Case{R"("axis": "H", "value": 1e400)", "input.json: number past a double's range: '1e400'"},
       }) {
    SCOPED_TRACE(c.event);
    writeFile("input.json", std::string(R"({"events": [{"frame": 1, "button": "Jump", "down": true}, {"frame": 2, )") +
                                c.event + "}]}");
    EXPECT_EQ(run("", "--headless --quiet --frames 3 --prefs " + (dir / "prefs").string() + " --input " +
                          (dir / "input.json").string()),
              2);
    EXPECT_NE(output().find(c.says), std::string::npos) << output();
  }
  // Names of buttons, axes, touch controls and bound keys are all accepted.
  writeFile("input.json", R"({"events": [{"frame": 1, "button": "Fire1", "down": true},
    {"frame": 1, "axis": "Horizontal", "value": 1}, {"frame": 1, "axis": "H", "value": 1e39},
    {"frame": 1, "touchButton": "Fire22", "down": true}, {"frame": 1, "key": "left ctrl", "down": true}]})");
  EXPECT_EQ(run("", "--headless --quiet --frames 3 --prefs " + (dir / "prefs").string() + " --input " +
                        (dir / "input.json").string()),
            0)
      << output();
}

// A refusal after the session opened is said on stderr also by the check, whose log is not
// echoed: it used to exit with 2 and no word.
TEST_F(Startup, ABadPresetIsSaidInEveryMode) {
  for (const char* args : {"--headless --frames 3", "check", "--headless --quiet check"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(run("", std::string(args) + " --prefs " + (dir / "prefs").string() + " --pref Money=float:1e39"), 2);
    EXPECT_NE(output().find("error: velorra: --pref: 1e39 is not a finite float"), std::string::npos) << output();
  }
}

TEST_F(Startup, BrokenPlayerControlsAreReportedOnceAndIgnored) {
  const fs::path store = dir / "prefs";
  fs::create_directories(store);
  // Past a double's range, past a float's range, and cut off.
  for (const char* file :
       {R"({"axes": {"H": {"deadZone": 1e400}}})", R"({"axes": {"H": {"deadZone": 1e39}}})", R"({"buttons": )"}) {
    SCOPED_TRACE(file);
    std::ofstream(store / "controls.json") << file;
    for (const char* args : {"--headless --frames 3", "check"}) {
      SCOPED_TRACE(args);
      EXPECT_EQ(run("", std::string(args) + " --prefs " + store.string()), 0) << output();
      EXPECT_EQ(e2e::occurrences(output(), "controls.json"), 1u) << output();
      EXPECT_NE(output().find("using the game's own controls"), std::string::npos) << output();
    }
  }
}

TEST_F(Startup, DumpIsWholeJsonWhenALogLineQuotesBytesThatAreNotUtf8) {
  // The folder's name reaches the log through the broken file's error line.
  const fs::path store = dir / "prefs\xff";
  fs::create_directories(store);
  std::ofstream(store / "controls.json") << "{";
  const fs::path dump = dir / "dump.json";
  ASSERT_EQ(run("", "--headless --quiet --frames 2 --prefs '" + store.string() + "' --dump " + dump.string()), 0)
      << output();
  std::ifstream in(dump);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << "the dump parses";
  bool quoted = false;
  for (const auto& line : doc["log"])
    quoted = quoted || line["text"].get<std::string>().find("prefs\xEF\xBF\xBD") != std::string::npos;
  EXPECT_TRUE(quoted) << "the byte is written as U+FFFD";
}

}  // namespace

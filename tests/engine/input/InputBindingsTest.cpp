/*
 * Checks how JSON bindings are read, first from a project section and then from a player's file
 * laid over it. Each test starts from the same small project. Good input must yield the expected
 * sources, and bad input must give an error that points at the faulty entry. A rejected section or
 * file must leave the earlier bindings as they were, which the tests see by looking at Jump again.
 */
#include "engine/input/InputBindings.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::InputBindings;
namespace fs = std::filesystem;

namespace {

// The baseline the tests count against: two sources for Jump, three for Fire1, one axis and two
// touch links. Changing the number or order of sources here breaks the size and index checks
// below.
const char* kProject = R"({
  "buttons": {"Jump": ["key:space", "pad:a"], "Fire1": ["key:j", "mouse:left", "pad:righttrigger"]},
  "axes": {"H": {"negative": ["key:a", "key:left"], "positive": ["key:d"], "pad": "leftx", "deadZone": 0.25}},
  "touch": {"Horizontal": {"axis": "H"}, "Fire1": {"button": "Fire1"}}
})";

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. A failure here still marks the calling test as failed.
InputBindings project() {
  InputBindings b;
  std::string error;
  EXPECT_TRUE(b.parse(nlohmann::json::parse(kProject), "project.json:input", &error)) << error;
  return b;
}

// Reads in binary mode, so the comparison with the written text is byte for byte with no newline
// translation.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlayerFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's
    // directory.
    dir = fs::temp_directory_path() / ("velorra-bindings-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // Only the directory exists at this point; the file appears with the first write(), and the
    // missing-file test depends on that.
    path = (dir / InputBindings::kPlayerFileName).string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces the old contents. The temporary stream closes at the end of the statement, so the
  // text is on disk before the file is loaded.
  void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  fs::path dir;
  std::string path;
};

}  // namespace

TEST(InputBindings, ReadsEachKindOfSource) {
  InputBindings b = project();
  const auto& jump = b.buttons().at("Jump");
  // Sources keep the order of the JSON list, which the indices below rely on. ASSERT stops the
  // test before an index could run past the end.
  ASSERT_EQ(jump.size(), 2u);
  EXPECT_EQ(jump[0].kind, InputBindings::Source::Kind::Key);
  EXPECT_EQ(jump[0].code, SDL_SCANCODE_SPACE);
  EXPECT_EQ(jump[1].kind, InputBindings::Source::Kind::PadButton);
  EXPECT_EQ(jump[1].code, SDL_CONTROLLER_BUTTON_A);
  const auto& fire = b.buttons().at("Fire1");
  EXPECT_EQ(fire[1].kind, InputBindings::Source::Kind::Mouse);
  // "pad:" covers both kinds: "pad:a" became a button above, while a trigger is an axis in SDL and
  // gets the axis kind.
  EXPECT_EQ(fire[2].kind, InputBindings::Source::Kind::PadAxis);
  EXPECT_EQ(fire[2].code, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  EXPECT_EQ(b.axes().at("H").padAxis, SDL_CONTROLLER_AXIS_LEFTX);
  EXPECT_FLOAT_EQ(b.axes().at("H").deadZone, 0.25f);
  EXPECT_EQ(b.touch().at("Horizontal").axis, "H");
  EXPECT_EQ(b.touch().at("Fire1").button, "Fire1");
}

TEST(InputBindings, BadSectionsAreRejectedWithTheEntryNamed) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // Each text is well-formed JSON, because json::parse() would throw on anything else before the
  // bindings saw it. The second string is a part of the message that must lead the reader to the
  // bad entry.
  const Case cases[] = {
      {R"({"buttons": {"Jump": ["key:nosuchkey"]}})", "nosuchkey"},
      {R"({"buttons": {"Jump": ["space"]}})", "needs a device"},
      {R"({"buttons": {"Jump": ["joy:1"]}})", "unknown device 'joy'"},
      {R"({"buttons": {"Jump": ["mouse:thumb"]}})", "mouse button 'thumb'"},
      {R"({"buttons": {"Jump": ["pad:z"]}})", "controller button or axis 'z'"},
      {R"({"buttons": {"Jump": "key:space"}})", ".buttons.Jump"},
      {R"({"buttons": {"Jump": [3]}})", "Jump[0]"},
      {R"({"axes": {"H": {"pad": "sideways"}}})", "controller axis 'sideways'"},
      {R"({"axes": {"H": {"deadZone": 1.5}}})", "H.deadZone"},
      {R"({"axes": {"H": {"speed": 2}}})", "H.speed"},
      {R"({"touch": {"Fire1": {"button": "Nope"}}})", "no button 'Nope'"},
      {R"({"touch": {"Fire1": {"joystick": "H"}}})", "touch.Fire1"},
      {R"({"keys": {}})", "unknown section"},
      {R"([1, 2])", "expected an object"},
  };
  for (const Case& c : cases) {
    // A fresh project for each case, so changes from one bad section could not hide in the next.
    InputBindings b = project();
    std::string error;
    EXPECT_FALSE(b.parse(nlohmann::json::parse(c.json), "where", &error)) << c.json;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    EXPECT_EQ(b.buttons().at("Jump").size(), 2u) << "a failed parse changes nothing: " << c.json;
  }
}

TEST_F(PlayerFile, MissingFileChangesNothing) {
  InputBindings b = project();
  std::string error;
  // A player without a file is the normal case, so loading succeeds and the touch-control choice
  // stays unset instead of becoming false.
  EXPECT_TRUE(b.loadPlayerFile(path, &error));
  EXPECT_EQ(b.buttons().at("Jump").size(), 2u);
  EXPECT_FALSE(b.showTouchControls().has_value());
}

TEST_F(PlayerFile, OverridesOnlyTheNamesItGives) {
  write(R"({"buttons": {"Jump": ["key:up"]}, "showTouchControls": true})");
  InputBindings b = project();
  std::string error;
  ASSERT_TRUE(b.loadPlayerFile(path, &error)) << error;
  // The player's list replaces the project's list and is not added to it: Jump goes from two
  // sources to one, while Fire1 keeps its three.
  ASSERT_EQ(b.buttons().at("Jump").size(), 1u);
  EXPECT_EQ(b.buttons().at("Jump")[0].code, SDL_SCANCODE_UP);
  EXPECT_EQ(b.buttons().at("Fire1").size(), 3u);
  EXPECT_EQ(b.axes().count("H"), 1u);
  // An empty optional is not equal to true, so this also checks that a value was set.
  EXPECT_EQ(b.showTouchControls(), true);
}

TEST_F(PlayerFile, BrokenFileIsReportedIgnoredAndLeftAlone) {
  // Several entries pair a usable Jump binding with a fault elsewhere, so applying the file piece
  // by piece would show up as a changed Jump. 1e39 fits a double but not a float, whose largest
  // value is about 3.4e38.
  const char* broken[] = {
      R"({"buttons": {"Jump": ["key:space"],)",             // cut off
      R"({"buttons": {"Jump": ["key:warp"]}})",             // unknown key
      R"({"buttons": {"Jump": ["key:up"]}, "volume": 3})",  // unknown section
      R"({"touch": {"Fire1": {"button": "Missing"}}})",     // dangling link
      R"({"axes": {"H": {"deadZone": 1e400}}})",            // past a double's range
      R"({"axes": {"H": {"deadZone": 1e39}}})",             // past a float's range
  };
  for (const char* text : broken) {
    write(text);
    InputBindings b = project();
    std::string error;
    EXPECT_FALSE(b.loadPlayerFile(path, &error)) << text;
    EXPECT_NE(error.find(path), std::string::npos) << "names the file: " << error;
    EXPECT_EQ(b.buttons().at("Jump")[0].code, SDL_SCANCODE_SPACE) << "nothing of it applied: " << text;
    EXPECT_EQ(readAll(path), text) << "never overwritten";
  }
}

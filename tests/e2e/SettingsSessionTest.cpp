// The settings panel in the real scenes: opened from the start menu and the pause panel, its
// buttons pressed by click and by Submit, and the player's settings file they write.
#include <SDL_events.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/VLRGameController.h"

namespace fs = std::filesystem;

namespace {

// Each test runs a real GameSession on the source content with a settings folder of its own, so
// what one test stores is not read by another. The helpers act on whichever scene the test has
// started, and paths are looked up afresh on each call.
class SettingsSession : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run side by side out of
    // each other's folder.
    prefs = fs::temp_directory_path() / ("velorra-settings-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(prefs);
    fs::create_directories(prefs);
    GameSession::Options o;
    o.contentRoot = VELORRA_SOURCE_CONTENT;
    o.prefsFolder = prefs.string();
    o.echoLog = false;
    std::string error;
    ASSERT_TRUE(session.open(o, &error)) << error;
  }
  void TearDown() override {
    // The session is closed while its folder still exists; only then is the folder deleted.
    session.close();
    fs::remove_all(prefs);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Input is begun before the frame that reads it; submit() keeps the same order and puts its
      // key event between the two.
      session.input().beginFrame();
      session.frame(1.0 / 60);
    }
  }
  // Calls the button's Click() directly, with no pointer position involved, so the path must lead
  // to an active object with a Button. A failed ASSERT leaves only this helper, and the test goes
  // on.
  void click(const std::string& path) {
    engine::SceneObject* o = session.world().findPath(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    o->requireComponent<engine::Button>().Click();
    frames(1);
  }
  void submit() {
    // Press and release go into separate frames, so the key is up again before a later submit.
    for (bool down : {true, false}) {
      session.input().beginFrame();
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_SCANCODE_RETURN;
      session.devices().handle(e);
      session.frame(1.0 / 60);
    }
  }
  // A path that does not exist reads as off, the same as an inactive object.
  bool isOn(const std::string& path) {
    engine::SceneObject* o = session.world().findPath(path);
    return o && o->activeInHierarchy();
  }
  // The path must exist: the result of the lookup is dereferenced unchecked.
  std::string label(const std::string& path) { return engine::labelText(*session.world().findPath(path)); }
  nlohmann::json file() {
    std::ifstream in(prefs / "settings.json");
    // With exceptions turned off, a missing or broken file gives a discarded value, which fails
    // the comparison in the test instead of throwing.
    return nlohmann::json::parse(in, nullptr, false);
  }

  std::string logText() const {
    std::string out;
    for (const auto& line : const_cast<GameSession&>(session).world().log.lines()) out += line.text + "\n";
    return out;
  }

  fs::path prefs;
  GameSession session;
};

TEST_F(SettingsSession, TheMenuOpensThePanelAndItsButtonsChangeAndStoreTheSettings) {
  ASSERT_TRUE(session.start("VLRStartMenu"));
  frames(5);
  EXPECT_FALSE(isOn("Canvas/SettingsPanel"));
  click("Canvas/Buttons/Settings");
  EXPECT_TRUE(isOn("Canvas/SettingsPanel"));
  EXPECT_FALSE(isOn("Canvas/Buttons"));  // only the panel's buttons take the selection
  EXPECT_EQ(label("Canvas/SettingsPanel/MusicValue"), "100%");
  submit();  // the panel selects its music "-" on opening
  EXPECT_EQ(label("Canvas/SettingsPanel/MusicValue"), "90%");
  click("Canvas/SettingsPanel/EffectsDown");
  click("Canvas/SettingsPanel/EffectsDown");
  click("Canvas/SettingsPanel/TouchControls");
  click("Canvas/SettingsPanel/Fullscreen");  // no window: remembered
  EXPECT_EQ(label("Canvas/SettingsPanel/EffectsValue"), "80%");
  // Two steps down from 100% must reach the mixer as a gain of 0.8, not just the label.
  EXPECT_NEAR(session.audio().mixer().groupPlayerGain("effects"), 0.8f, 1e-6f);
  EXPECT_EQ(session.touchControls().mode, engine::TouchControls::Mode::Shown);
  EXPECT_TRUE(session.platform().isFullscreen());
  // The whole object is compared, so an extra or missing key fails too. The panel is still open
  // here: the file must be written without waiting for Back.
  EXPECT_EQ(file(), nlohmann::json::parse(R"({"musicVolume": 0.9, "effectsVolume": 0.8, "fullscreen": true,
                                              "showTouchControls": true})"));
  click("Canvas/SettingsPanel/Arabic");
  EXPECT_EQ(session.prefs().getInt("Language", 0), 1);
  EXPECT_TRUE(isOn("Canvas/SettingsPanel/Title AR"));
  EXPECT_FALSE(isOn("Canvas/SettingsPanel/Title EN"));
  click("Canvas/SettingsPanel/Back");
  EXPECT_FALSE(isOn("Canvas/SettingsPanel"));
  EXPECT_TRUE(isOn("Canvas/Buttons"));
  EXPECT_EQ(session.world().log.errorCount(), 0u) << logText();
}

TEST_F(SettingsSession, ThePausePanelOpensThePanelAndBackReturnsToIt) {
  ASSERT_TRUE(session.start("Game"));
  frames(90);
  auto& controller = session.world().findWithTag("GameController")->requireComponent<Velorra::VLRGameController>();
  controller.Pause(true);
  frames(1);
  ASSERT_TRUE(isOn("HUD/PauseCanvas"));
  click("HUD/PauseCanvas/Settings");
  EXPECT_TRUE(isOn("HUD/SettingsPanel"));
  EXPECT_FALSE(isOn("HUD/PauseCanvas"));
  // If this click went past 100%, the next one down would show 100% instead of 90%.
  click("HUD/SettingsPanel/MusicUp");  // already at the top
  click("HUD/SettingsPanel/MusicDown");
  EXPECT_EQ(label("HUD/SettingsPanel/MusicValue"), "90%");
  EXPECT_TRUE(controller.isPaused);
  click("HUD/SettingsPanel/Back");
  EXPECT_FALSE(isOn("HUD/SettingsPanel"));
  EXPECT_TRUE(isOn("HUD/PauseCanvas"));
  EXPECT_EQ(file()["musicVolume"], 0.9);

  // The pause key from the open panel resumes the game and takes the panel away with it.
  click("HUD/PauseCanvas/Settings");
  ASSERT_TRUE(isOn("HUD/SettingsPanel"));
  // Unpause() is called on the controller directly, with no key event.
  controller.Unpause();
  frames(2);
  EXPECT_FALSE(isOn("HUD/SettingsPanel"));
  EXPECT_EQ(session.world().log.errorCount(), 0u) << logText();
}

}  // namespace

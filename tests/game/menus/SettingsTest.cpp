/*
 * Checks the player's settings from the panel's buttons to the mixer, the platform and the file on
 * disk. A press on the panel changes the shared PlayerSettings, applies the change, updates the
 * labels and switches, and saves. Each test has a folder of its own, and further PlayerSettings
 * objects read the same file to stand for the next start of the game. Broken files must be
 * reported and leave the defaults in force.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/menus/AudioManager.h"
#include "game/menus/PlayerSettings.h"
#include "game/menus/SettingsPanel.h"

namespace fs = std::filesystem;

namespace {

// An audio manager writing its volumes every frame, and the panel with its labels and switches.
const char* kScene = R"J({"objects": [
  {"name": "AudioManager", "components": [{"type": "AudioManager", "fields": {"Audiozzz": {"MusicVol": -6, "SfxVol": -2}}}]},
  {"name": "Music", "components": [{"type": "Text"}]},
  {"name": "Effects", "components": [{"type": "Text"}]},
  {"name": "Fullscreen", "components": [{"type": "Image"}]},
  {"name": "Touch", "components": [{"type": "Image"}]},
  {"name": "Panel", "components": [{"type": "SettingsPanel", "fields": {"musicLabel": "Music", "effectsLabel": "Effects",
    "fullscreenButton": "Fullscreen", "touchControlsButton": "Touch"}}]}
]})J";

class Settings : public MenuFixture {
 protected:
  Settings() {
    // The process id and the test name keep tests that run side by side out of each other's files.
    folder = fs::temp_directory_path() / ("velorra-settings-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The folder is still empty, so the settings start from their defaults, but from now on they
    // know where to save.
    settings.load(folder.string());
    services.push_back(world.provide<PlayerSettings>(settings));
    services.push_back(world.provide<engine::TouchControls>(touch));
    // Fixed here because the full-screen switch depends on the kind of device.
    platform.kind = engine::PlatformKind::Desktop;
    scene("Menu", kScene);
  }
  ~Settings() override { fs::remove_all(folder); }
  std::string path() const { return (folder / PlayerSettings::kFileName).string(); }
  void write(const std::string& text) { std::ofstream(path()) << text; }
  std::string read() const {
    std::ifstream in(path());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  SettingsPanel& panel() { return component<SettingsPanel>("Panel"); }
  std::string label(const char* name) { return engine::labelText(*world.findByName(name)); }
  float alpha(const char* name) { return component<engine::Image>(name).color.a; }

  fs::path folder;
  PlayerSettings settings{world.log};
  engine::TouchControls touch;
};

// Decibels to a linear factor: -6 dB gives 10^(-0.3), about 0.501, and -2 dB gives 10^(-0.1),
// about 0.794.
float dbGain(float db) { return std::pow(10.f, db / 20.f); }

TEST_F(Settings, ThePlayersGainsStayOnTopOfTheVolumesTheAudioManagerWritesEveryFrame) {
  load("Menu");
  frames(2);
  for (int i = 0; i < 3; ++i) panel().MusicDown();
  panel().EffectsDown();
  // Gives the audio manager several frames to write its own volumes again, which must not wipe out
  // the player's choice.
  frames(3);
  const engine::Mixer& mixer = audio->mixer();
  // The two factors multiply: three steps of 0.1 down from 1 leave 0.7, and 0.501 * 0.7 is about
  // 0.351. Effects come to 0.794 * 0.9, about 0.715.
  EXPECT_NEAR(mixer.groupGain("music"), dbGain(-6.f) * 0.7f, 1e-4f);
  EXPECT_NEAR(mixer.groupGain("effects"), dbGain(-2.f) * 0.9f, 1e-4f);
  EXPECT_EQ(label("Music"), "70%");
  EXPECT_EQ(label("Effects"), "90%");
  for (int i = 0; i < 12; ++i) panel().EffectsDown();  // stops at silence
  // Twelve presses are more than the nine steps left from 0.9. The comparison is exact, so the
  // volume has to stop at 0 itself, with no rounding remainder and nothing below it.
  EXPECT_EQ(settings.effectsVolume, 0.f);
  EXPECT_EQ(mixer.groupGain("effects"), 0.f);
  for (int i = 0; i < 12; ++i) panel().EffectsUp();  // and at full volume
  EXPECT_EQ(settings.effectsVolume, 1.f);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Settings, TheSwitchesApplyShowAndHideWhereTheyDoNotBelong) {
  load("Menu");
  frames(1);
  // A switch shows its state by its opacity: 0.5 for off and 1 for on.
  EXPECT_EQ(alpha("Fullscreen"), 0.5f);
  panel().ToggleFullscreen();
  EXPECT_TRUE(platform.isFullscreen());
  EXPECT_EQ(alpha("Fullscreen"), 1.f);
  panel().ToggleTouchControls();
  EXPECT_EQ(touch.mode, engine::TouchControls::Mode::Shown);
  EXPECT_EQ(alpha("Touch"), 1.f);
  panel().ToggleTouchControls();  // off: shown once a touch screen is used, as by default
  EXPECT_EQ(touch.mode, engine::TouchControls::Mode::Auto);
  EXPECT_EQ(alpha("Touch"), 0.5f);

  platform.kind = engine::PlatformKind::Phone;
  engine::SceneObject* panelObject = world.findPath("Panel");
  // The panel decides which switches to show when it is switched on, so the new kind of device
  // takes effect only after it goes off and on again.
  panelObject->setActive(false);
  panelObject->setActive(true);
  EXPECT_FALSE(isOn("Fullscreen"));
  panel().ToggleFullscreen();  // a phone has no window to switch
  // Still true from the toggle on the desktop above; the call on the phone changed nothing.
  EXPECT_TRUE(platform.isFullscreen());
}

TEST_F(Settings, TheFileRoundTripsAndIsReadAtTheNextStart) {
  load("Menu");
  panel().MusicDown();
  panel().ToggleTouchControls();
  panel().ToggleFullscreen();
  // No test code saves here: the panel calls alone wrote the file. Parsing both sides makes layout
  // and key order irrelevant, but numbers compare exactly, so 0.9f has to be stored as 0.9 and not
  // as the widened 0.89999997.
  EXPECT_EQ(nlohmann::json::parse(read()),
            nlohmann::json::parse(
                R"({"musicVolume": 0.9, "effectsVolume": 1.0, "showTouchControls": true, "fullscreen": true})"));
  // No temporary file may remain beside the settings once a save is done.
  EXPECT_FALSE(fs::exists(folder / (std::string(PlayerSettings::kFileName) + ".tmp")));

  PlayerSettings next(world.log);
  next.load(folder.string());
  EXPECT_EQ(next.problem(), "");
  EXPECT_NEAR(next.musicVolume, 0.9f, 1e-6f);
  EXPECT_EQ(next.effectsVolume, 1.f);
  EXPECT_EQ(next.showTouchControls, true);
  EXPECT_EQ(next.fullscreen, true);

  // Without a folder nothing is read or written.
  PlayerSettings memoryOnly(world.log);
  memoryOnly.load("");
  // With no folder, a save counts as a success and not as an error.
  EXPECT_TRUE(memoryOnly.save());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Settings, ABrokenFileIsReportedOnceIgnoredAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::string text;
    const char* said;
  };
  // Each case has a name for failure output, the file's text and a fragment the report must
  // contain. The last text is one byte over the limit, the smallest size that is refused.
  const Case cases[] = {
      {"not JSON", "{\"musicVolume\": ", "does not parse"},
      {"not an object", "[1]", "expected an object"},
      {"unknown entry", R"({"musicVolume": 0.5, "volume": 1})", "unknown entry 'volume'"},
      {"volume out of range", R"({"musicVolume": 0.5, "effectsVolume": 1.5})", "'effectsVolume'"},
      {"volume not a number", R"({"musicVolume": "loud"})", "'musicVolume'"},
      {"flag not a flag", R"({"fullscreen": 1})", "'fullscreen'"},
      {"too large", std::string(PlayerSettings::kMaxBytes + 1, ' '), "larger than"},
  };
  for (const Case& c : cases) {
    write(c.text);
    // The log is shared by all the cases, so each one compares with the count just before its own
    // load.
    const std::size_t before = errors();
    PlayerSettings loaded(world.log);
    loaded.load(folder.string());
    EXPECT_EQ(errors(), before + 1) << c.what;
    EXPECT_NE(loaded.problem().find(c.said), std::string::npos) << c.what << ": " << loaded.problem();
    // The report also names the file, so a player can find it.
    EXPECT_NE(loaded.problem().find(path()), std::string::npos) << c.what;
    EXPECT_EQ(loaded.musicVolume, 1.f) << c.what;  // all or nothing: the good entry is not taken
    EXPECT_FALSE(loaded.fullscreen) << c.what;
    // Loading must not repair or replace a broken file; whatever the player wrote there stays.
    EXPECT_EQ(read(), c.text) << c.what;
  }
  // The name has to be free before a folder can take it.
  fs::remove(path());
  fs::create_directory(path());  // a folder in its place
  PlayerSettings loaded(world.log);
  loaded.load(folder.string());
  EXPECT_NE(loaded.problem().find("not a regular file"), std::string::npos) << loaded.problem();
}

}  // namespace

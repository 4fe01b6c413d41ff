// The game session with the real content: bindings of project.json, a player's controls file,
// and the Game scene's sound, music and on-screen controls.
#include <SDL_events.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"

namespace fs = std::filesystem;

namespace {

// The fixture runs the session inside the test process. open() points it at a folder made for this
// test, the helpers feed SDL events straight to its devices, and session.frame() lets the game act
// on them. Events belong to the frame begun by the last beginFrame(), so a test calls that before
// the press whose "down" moment it wants to read.
class Session : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name keeps the
    // tests of one process apart.
    prefs = fs::temp_directory_path() / ("velorra-controls-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an aborted run is emptied first; an old
    // controls.json in it would change the bindings under test.
    fs::remove_all(prefs);
    fs::create_directories(prefs);
  }
  // This runs before the session member is destroyed, so a test that reads saved files calls
  // session.close() itself first.
  void TearDown() override { fs::remove_all(prefs); }
  // A test that wants its own controls.json writes it before this call. A failure is recorded here
  // with its reason, and the returned false lets the caller's ASSERT_TRUE stop the test.
  bool open() {
    GameSession::Options o;
    o.contentRoot = VELORRA_SOURCE_CONTENT;
    o.prefsFolder = prefs.string();
    o.echoLog = false;
    std::string error;
    bool ok = session.open(o, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // Only the scancode is filled in, so the key is named by its place on the keyboard and not by
  // its letter. No frame is run: the change can be read from input() at once, and several presses
  // can share one frame.
  void press(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    session.devices().handle(e);
  }
  std::string controlsFile() const { return (prefs / "controls.json").string(); }
  // One frame with the left mouse button going down (or up) at a window pixel.
  void mouse(glm::vec2 at, bool down) {
    // The order matters: beginFrame() after the event would age the press before the game's frame
    // could see it as new.
    session.input().beginFrame();
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    session.devices().handle(e);
    session.frame(1.0 / 60);
  }
  // Rockets in flight, and whether "Fire1" went down in the last frame.
  int rockets() const {
    int n = 0;
    // rfind with position 0 tests for a prefix, so "Rocket(1)" would count and "BigRocket" would
    // not.
    session.world().forEachObject([&](engine::SceneObject& o) { n += o.name.rfind("Rocket", 0) == 0; });
    return n;
  }
  // The middle of a user-interface object in window pixels (1280x720).
  glm::vec2 centreOf(const std::string& name) {
    // A missing name fails the test and gives (0, 0), so the caller goes on. The object must stand
    // under a canvas, whose scale turns its layout rectangle into window pixels.
    engine::SceneObject* o = session.world().findByName(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    float scale = engine::UiLayout::canvasOf(*o)->scaleFor(1280, 720);
    SDL_FRect r = engine::UiLayout::toScreen(engine::UiLayout::rectOf(*o, 1280, 720), scale, 720);
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }

  fs::path prefs;
  // Mutable so that the const helpers can call session.world().
  mutable GameSession session;
};

}  // namespace

TEST_F(Session, ProjectBindingsGiveTheStandardNames) {
  ASSERT_TRUE(open());
  struct Case {
    SDL_Scancode key;
    const char* button;
  };
  const Case cases[] = {{SDL_SCANCODE_SPACE, "Jump"},
                        {SDL_SCANCODE_J, "Fire1"},
                        {SDL_SCANCODE_K, "Fire22"},
                        {SDL_SCANCODE_RETURN, "Submit"},
                        {SDL_SCANCODE_ESCAPE, "Cancel"}};
  for (const Case& c : cases) {
    // Each key gets a frame of its own, so a "down" left from the previous case cannot satisfy
    // this one.
    session.input().beginFrame();
    press(c.key, true);
    EXPECT_TRUE(session.input().getButtonDown(c.button)) << c.button;
    press(c.key, false);
  }
  session.input().beginFrame();
  press(SDL_SCANCODE_RIGHT, true);
  EXPECT_EQ(session.input().getAxis("H"), 1.f);
  EXPECT_EQ(session.input().getTouchAxis("Horizontal"), 1.f);
  // The right arrow is still held here: the bomb's key is read in the same frame as a steering
  // key.
  press(SDL_SCANCODE_K, true);
  EXPECT_TRUE(session.input().getTouchButtonDown("Fire22")) << "the bomb's touch name from a key";
}

TEST_F(Session, PlayerControlsFileReplacesABinding) {
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // open() reads it.
  std::ofstream(controlsFile()) << R"({"buttons": {"Jump": ["key:u"]}})";
  ASSERT_TRUE(open());
  session.input().beginFrame();
  press(SDL_SCANCODE_U, true);
  EXPECT_TRUE(session.input().getButton("Jump"));
  // Space goes down before U comes up. Were space still bound to Jump, it would hold the button
  // and the check below would fail.
  press(SDL_SCANCODE_SPACE, true);
  press(SDL_SCANCODE_U, false);
  EXPECT_FALSE(session.input().getButton("Jump")) << "space is no longer Jump";
  EXPECT_EQ(session.world().log.errorCount(), 0u);
}

TEST_F(Session, BrokenControlsFileIsReportedOnceAndLeftAlone) {
  // This is well-formed JSON with an unknown key name, so it is the binding that is rejected and
  // not the syntax.
  const std::string broken = R"({"buttons": {"Jump": ["key:nokey"]}})";
  std::ofstream(controlsFile()) << broken;
  ASSERT_TRUE(open());
  EXPECT_EQ(session.world().log.errorCount(), 1u);
  EXPECT_TRUE(session.world().log.contains("controls.json"));
  session.input().beginFrame();
  press(SDL_SCANCODE_SPACE, true);
  EXPECT_TRUE(session.input().getButton("Jump")) << "the game's own bindings";
  // Playing and closing give the session its chances to write the file or report it again; the
  // text must match to the byte and the count must stay at 1.
  ASSERT_TRUE(session.start("Game"));
  for (int i = 0; i < 10; ++i) session.frame(1.0 / 60);
  session.close();
  std::ifstream in(controlsFile());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), broken);
  EXPECT_EQ(session.world().log.errorCount(), 1u);
}

// A save folder that cannot be made yet: the game plays with a banner that says why, the banner
// stays across scene loads, and once the folder can be made the progress is saved and it clears.
TEST_F(Session, SaveBannerShowsUntilTheFolderCanBeUsed) {
  // A folder cannot be made beneath a plain file, whatever rights the user has, so this fails even
  // for root.
  std::ofstream(prefs / "plain") << "a file where a folder is wanted";
  GameSession::Options o;
  o.contentRoot = VELORRA_SOURCE_CONTENT;
  o.prefsFolder = (prefs / "plain" / "save").string();
  o.echoLog = false;
  std::string error;
  ASSERT_TRUE(session.open(o, &error)) << error;
  ASSERT_TRUE(session.start("Game"));
  // Set while nothing can be written: the value has to last in memory until the folder can be
  // used, and is looked for in the file at the end.
  session.prefs().setInt("skulls", 7);
  auto bannerText = [&] {
    engine::SceneObject* banner = session.world().findPath(GameSession::kSaveBannerName);
    return banner ? engine::labelText(*banner) : std::string("<no banner>");
  };
  session.frame(1.0 / 60);
  EXPECT_NE(bannerText().find("Progress cannot be saved: cannot create the preferences folder"), std::string::npos)
      << bannerText();
  ASSERT_TRUE(session.world().loadSceneNow("Game"));
  session.frame(1.0 / 60);
  EXPECT_NE(bannerText().find("cannot be saved"), std::string::npos) << "kept across a scene load";

  fs::remove(prefs / "plain");
  // Four frames of one second each give the session game time in which to try the folder again.
  for (int i = 0; i < 4; ++i) session.frame(1.0);
  EXPECT_TRUE(session.prefs().isOpen());
  EXPECT_EQ(bannerText(), "");
  session.close();
  std::ifstream in(prefs / "plain" / "save" / "prefs.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"skulls\": {\"type\": \"int\", \"value\": 7}"), std::string::npos) << text.str();
}

TEST_F(Session, GameSceneHasSoundMusicAndTouchControls) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(session.start("Game"));
  session.frame(1.0 / 60);
  auto* sound = session.world().findWithTag("Sound");
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->getComponent<engine::AudioSource>(), nullptr);
  auto* music = session.world().findWithTag("Music");
  ASSERT_NE(music, nullptr);
  auto* source = music->getComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->group, "music");
  EXPECT_TRUE(source->loop);

  // A finger on the fire button of the scene presses "Fire1".
  auto& touch = session.touchControls();
  EXPECT_EQ(touch.controls().size(), 4u);
  engine::OnScreenButton* fire = nullptr;
  // The list also holds controls that are not buttons, which the cast turns into null and skips.
  for (auto* c : touch.controls())
    if (auto* b = dynamic_cast<engine::OnScreenButton*>(c); b && b->buttonName == "Fire1") fire = b;
  ASSERT_NE(fire, nullptr);
  session.input().beginFrame();
  // The finger is set directly on the input, not through a touch event, so the mark that touch was
  // seen is set by hand too.
  session.input().sawTouch = true;
  session.input().setFinger(1, fire->placedCenter(session.input().screenSize), true);
  session.frame(1.0 / 60);
  EXPECT_TRUE(session.input().getTouchButtonDown("Fire1"));
  EXPECT_TRUE(fire->isShown());
}

TEST_F(Session, AClickTheInterfaceTakesFiresNothing) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(session.start("Game"));
  for (int i = 0; i < 30; ++i) session.frame(1.0 / 60);
  const int before = rockets();

  // On empty screen the left button is "Fire1": a rocket.
  mouse({400, 400}, true);
  EXPECT_TRUE(session.input().getTouchButtonDown("Fire1"));
  mouse({400, 400}, false);
  // One press and release make one rocket. It is still counted in the check after the pause, where
  // a second shot would give before + 2.
  EXPECT_EQ(rockets(), before + 1);

  // On the pause button: the game pauses and nothing is fired, not even while held.
  glm::vec2 pause = centreOf("PauseButton");
  mouse(pause, true);
  EXPECT_FALSE(session.input().getTouchButton("Fire1"));
  EXPECT_FALSE(session.input().getButton("Fire1"));
  mouse(pause, false);
  EXPECT_EQ(session.world().time.timeScale, 0.f) << "paused";
  EXPECT_EQ(rockets(), before + 1);
  EXPECT_EQ(session.world().log.errorCount(), 0u);
}

TEST_F(Session, AClickOnAnOnScreenControlIsThatControlsAlone) {
  ASSERT_TRUE(open());
  // Shown mode puts the controls on screen although this test uses only the mouse and never
  // touches.
  session.touchControls().mode = engine::TouchControls::Mode::Shown;
  ASSERT_TRUE(session.start("Game"));
  session.frame(1.0 / 60);
  engine::OnScreenButton* fire = nullptr;
  engine::OnScreenButton* other = nullptr;
  // The conditional picks which pointer to assign: "Fire1" goes to fire, and the last button with
  // another name to other.
  for (auto* c : session.touchControls().controls())
    if (auto* b = dynamic_cast<engine::OnScreenButton*>(c)) (b->buttonName == "Fire1" ? fire : other) = b;
  ASSERT_NE(fire, nullptr);
  ASSERT_NE(other, nullptr);
  // The controls are placed in reference pixels, which are window pixels of a 1280x720 window.
  mouse(other->placedCenter(), true);
  EXPECT_TRUE(other->isPressed());
  EXPECT_FALSE(session.input().getButton("Fire1")) << "the mouse binding does not see it";
  EXPECT_FALSE(session.input().getTouchButton("Fire1"));
  mouse(other->placedCenter(), false);
  // The fire button fires through itself.
  mouse(fire->placedCenter(), true);
  EXPECT_TRUE(session.input().getTouchButtonDown("Fire1"));
  // The touch name is down through the on-screen button, while the plain name, which the left
  // mouse button would press on empty screen, stays up.
  EXPECT_FALSE(session.input().getButton("Fire1"));
  mouse(fire->placedCenter(), false);
}

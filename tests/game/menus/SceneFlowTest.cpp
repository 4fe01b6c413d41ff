/*
 * Follows the buttons and overlays that move the game from one scene to the next: delayed loads,
 * links, pause and the logo scene with its fades, and then checks which links the platform agrees
 * to open. Scene tests run at 60 frames a second, so 60 frames stand for one second, and the waits
 * are checked a few frames before and after they are due. Opened links are recorded by the
 * fixture's platform rather than opened, and the shared click source counts how often a button was
 * heard.
 */
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "game/menus/PreLoad.h"
#include "game/menus/RateAppUrl.h"
#include "game/menus/ResetAll.h"
#include "game/menus/VLRLoadLevel.h"
#include "game/menus/VLRLoadLevelIOS.h"
#include "game/menus/VLRPause.h"

namespace {

// A playing scene with the controller's click source and a scene button.
const char* kFlow = R"J({"objects": [
  {"name": "GameController", "tag": "GameController", "components": [
    {"type": "AudioSource", "fields": {"clip": null, "playOnAwake": false}}]},
  {"name": "Button", "components": [{"type": "VLRLoadLevel", "fields": {
    "levelName": "Menu", "loadDelay": 1, "soundLoad": "button_click", "urlName": "https://example.org/velorra"}}]},
  {"name": "Ios", "components": [{"type": "VLRLoadLevelIOS", "fields": {
    "loadDelay": 0, "urlNameAnd": "market://details?id=a.b", "urlNameiOS": "https://example.org/ios"}}]}
]})J";

class SceneFlow : public MenuFixture {
 protected:
  void SetUp() override {
    scene("Flow", kFlow);
    scene("Menu", R"J({"objects": [{"name": "MenuRoot"}]})J");
    load("Flow");
    // One frame lets the components start before a test calls them.
    frames(1);
  }
  Velorra::VLRLoadLevel& button() { return component<Velorra::VLRLoadLevel>("Button"); }
  // The count belongs to the source in the current scene, so it can be read only while Flow is
  // loaded; Menu has no GameController.
  int clicks() { return component<engine::AudioSource>("GameController").playCount(); }
};

TEST_F(SceneFlow, LoadFromAPausedGameWaitsRealTimeAndTheNewSceneRuns) {
  // With game time standing still, a delay counted in game time would never end.
  world.time.timeScale = 0.f;
  button().LoadLevel();
  EXPECT_EQ(clicks(), 1);
  frames(54);  // 0.9 s
  EXPECT_EQ(world.sceneName(), "Flow");
  // Now 62 frames, about 1.03 s, just past the delay of 1 s. The load also sets the time scale
  // back to 1, or the menu would start frozen.
  frames(8);
  EXPECT_EQ(world.sceneName(), "Menu");
  EXPECT_EQ(world.time.timeScale, 1.f);
}

TEST_F(SceneFlow, ASecondClickMovesTheSharedDeadline) {
  button().LoadLevel();
  frames(36);  // 0.6 s
  // Both actions now wait on one deadline, moved from 1.0 s to 1.6 s.
  button().LoadURL();
  frames(36);  // 1.2 s after the first click, 0.6 s after the second
  EXPECT_EQ(world.sceneName(), "Flow");
  EXPECT_TRUE(platform.openedUrls().empty());
  // 102 frames in all, 1.7 s: past the moved deadline, and both the load and the link have
  // happened.
  frames(30);
  EXPECT_EQ(world.sceneName(), "Menu");
  EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://example.org/velorra"});
}

TEST_F(SceneFlow, ClicksWhileAnActionWaitsDoNotRepeatIt) {
  button().LoadURL();
  frames(10);
  button().LoadURL();
  // 80 frames in all, past the deadline of either click. The second click is heard but adds no
  // second opening.
  frames(70);
  EXPECT_EQ(platform.openedUrls().size(), 1u);
  EXPECT_EQ(clicks(), 2);
}

TEST_F(SceneFlow, NoDelayActsInTheClickFrame) {
  button().loadDelay = 0.f;
  button().LoadLevel();
  // The load is requested inside the call, but the scene is exchanged only when the next frame
  // runs.
  EXPECT_TRUE(world.hasPendingSceneLoad());
  frames(1);
  EXPECT_EQ(world.sceneName(), "Menu");
}

TEST_F(SceneFlow, RestartReloadsTheActiveScene) {
  button().loadDelay = 0.f;
  // The scene name is "Flow" before and after, so the name alone cannot show a reload. The Ref to
  // the old button turning false does, while the lookup by name finds its replacement.
  engine::Ref<engine::SceneObject> before(world.findByName("Button"));
  button().RestartLevel();
  frames(1);
  EXPECT_EQ(world.sceneName(), "Flow");
  EXPECT_FALSE(before);
  EXPECT_NE(world.findByName("Button"), nullptr);
}

TEST_F(SceneFlow, TheOneTimeLinkOpensOnTheFirstClickOnly) {
  button().loadDelay = 0.f;
  button().Twitterboolonetimebutton = true;
  button().TwiiterUnlockLoadURL();
  frames(2);
  button().TwiiterUnlockLoadURL();
  frames(2);
  EXPECT_EQ(platform.openedUrls().size(), 1u);
  // The second click still plays its sound; only the link is held back.
  EXPECT_EQ(clicks(), 2);
}

TEST_F(SceneFlow, TheLinkOpensWhilePausedAndThePhoneVariantOpensItsAndroidLink) {
  world.time.timeScale = 0.f;
  component<Velorra::VLRLoadLevelIOS>("Ios").LoadURL();
  frames(1);
  EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"market://details?id=a.b"});
  // Opening a link ends the pause too, just as a load does.
  EXPECT_EQ(world.time.timeScale, 1.f);
}

TEST_F(SceneFlow, AMissingClickSourcePlaysNothingAndStillActs) {
  button().soundSource.reset();
  button().soundSourceTag = "";
  button().loadDelay = 0.f;
  button().LoadLevel();
  frames(1);
  EXPECT_EQ(world.sceneName(), "Menu");
  // A missing source is not an error: the sound is left out and the load goes ahead.
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SceneFlow, RateOpensTheStorePageOfTheApplication) {
  engine::SceneObject* o = world.createObject("Rate");
  o->addComponent<RateAppUrl>()->RateAppLink();
  // The id in the link is the application id that the fixture gave its platform. The link opens
  // within the call, without a frame.
  EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"market://details?id=org.velorra.test"});
}

TEST_F(SceneFlow, ResetDeletesEveryStoredKey) {
  prefs.setFloat("Money", 12.f);
  prefs.setInt("currentLevel", 3);
  world.createObject("Reset")->addComponent<ResetAll>()->Resett();
  EXPECT_FALSE(prefs.hasKey("Money"));
  EXPECT_FALSE(prefs.hasKey("currentLevel"));
}

TEST_F(SceneFlow, PauseTwiceThenResumeRestoresTheScaleFromBefore) {
  // A scale other than 1, so that restoring the earlier value differs from simply setting 1.
  world.time.timeScale = 0.5f;
  engine::SceneObject* o = world.createObject("Pause");
  auto* p = o->addComponent<Velorra::VLRPause>();
  EXPECT_EQ(world.time.timeScale, 0.5f);  // pauseOnStart acts on the first frame
  frames(1);
  EXPECT_EQ(world.time.timeScale, 0.f);
  // The game is already paused and the scale is 0. If this call saved the scale again, Resume
  // would restore 0 instead of 0.5 and the game would stay frozen.
  p->Pause();
  p->Resume();
  EXPECT_EQ(world.time.timeScale, 0.5f);
}

// The logo scene: an overlay that clears, a logo time, a fade-out and then the start menu.
class Preload : public MenuFixture {
 protected:
  // moreFields goes straight after the minLogoTime value inside the fields object, so it has to
  // begin with a comma. No frame is run here, so the frames in each test count from the start of
  // the scene.
  void start(float minLogoTime, std::string moreFields = "") {
    scene("VLRStartMenu", R"J({"objects": [{"name": "MenuRoot"}]})J");
    scene("Logo",
          R"J({"objects": [{"name": "PreLoad", "components": [{"type": "PreLoad", "fields": {"minLogoTime": )J" +
              std::to_string(minLogoTime) + moreFields + R"J(}}]},
      {"name": "Overlay", "components": [{"type": "CanvasGroup"}]}]})J");
    load("Logo");
  }
  float alpha() { return component<engine::CanvasGroup>("Overlay").alpha; }
};

TEST_F(Preload, WithoutALogoTimeTheMenuLoadsOnceTheFadeIsComplete) {
  start(0.f);
  frames(30);
  // One frame moves a fade of one second by about 0.017, so the tolerance is just under two
  // frames.
  EXPECT_NEAR(alpha(), 0.5f, 0.03f);
  // 62 frames, about 1.03 s, just past the end of the fade.
  frames(32);
  EXPECT_EQ(world.sceneName(), "VLRStartMenu");
}

TEST_F(Preload, TheOverlayClearsStaysClearAndBuildsUpAgain) {
  start(2.f);
  // Half a second into the first fade: the overlay is on its way from covering to clear.
  frames(30);
  EXPECT_NEAR(alpha(), 0.5f, 0.03f);
  frames(60);  // 1.5 s
  EXPECT_EQ(alpha(), 0.f);
  frames(60);  // 2.5 s: half way out
  EXPECT_NEAR(alpha(), 0.5f, 0.03f);
  EXPECT_EQ(world.sceneName(), "Logo");
  // 182 frames, about 3.03 s: the logo time of 2 s plus a fade-out of 1 s, and a little over.
  frames(32);
  EXPECT_EQ(world.sceneName(), "VLRStartMenu");
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Preload, AShorterFadeOutLoadsTheMenuWhenItIsComplete) {
  start(1.f, R"J(, "fadeOutTime": 0.5)J");
  // The fade-out runs from 1.0 s to 1.5 s. It is twice as fast here, about 0.033 a frame, hence
  // the wider tolerance below.
  frames(75);  // 1.25 s: half way out
  EXPECT_NEAR(alpha(), 0.5f, 0.05f);
  EXPECT_EQ(world.sceneName(), "Logo");
  // 92 frames, about 1.53 s, just past the end of the shorter fade.
  frames(17);
  EXPECT_EQ(world.sceneName(), "VLRStartMenu");
  EXPECT_EQ(errors(), 0u);
}

// Which links leave the game: only web and store links, never anything a shell would read.
TEST(PlatformLinks, OnlyWebAndStoreLinksAreOpened) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.org/page?a=1#top", true},
      {"http://example.org", true},
      {"HTTPS://example.org", true},
      {"market://details?id=org.velorra.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https://example.org/a;rm -rf ~", false},
      {"https://example.org/$(reboot)", false},
      {"https://example.org/`id`", false},
      {"https://example.org/a|b", false},
      {"https://", false},
      {"https:///etc", false},
      {"market:", false},
      {"example.org", false},
      {"", false},
  };
  // refusalOf gives the reason for a refusal, so an empty text means the link may be opened.
  for (const Case& c : cases) EXPECT_EQ(engine::Platform::refusalOf(c.url).empty(), c.allowed) << c.url;
  EXPECT_FALSE(engine::Platform::refusalOf(std::string(3000, 'a')).empty());

  engine::Log log;
  log.echo = false;
  engine::Platform recorder(log, "app.id", engine::Platform::Links::Record);
  // A refused link returns false, is not recorded as opened and leaves one warning in the log.
  EXPECT_FALSE(recorder.openUrl("file:///etc/passwd"));
  EXPECT_TRUE(recorder.openedUrls().empty());
  EXPECT_EQ(log.warningCount(), 1u);
}

TEST(PlatformLinks, ADesktopHasNoStoreToOpen) {
  engine::Log log;
  log.echo = false;
  engine::Platform desktop(log, "app.id", engine::Platform::Links::Open);
  // Set explicitly, so the result does not depend on the machine running the test. This platform
  // is in Open mode, not Record.
  desktop.kind = engine::PlatformKind::Desktop;
  EXPECT_FALSE(desktop.openUrl("market://details?id=app.id"));
  EXPECT_TRUE(desktop.openedUrls().empty());
  // Unlike a link of a refused kind, a store link on a desktop is turned down without a word in
  // the log.
  EXPECT_EQ(log.errorCount() + log.warningCount(), 0u);
}

TEST(PlatformKinds, SdlPlatformNames) {
  using engine::PlatformKind;
  // Names in the form SDL_GetPlatform returns them. A name that fits no known kind falls to Other.
  const std::pair<const char*, PlatformKind> cases[] = {
      {"Linux", PlatformKind::Desktop},
      {"Windows", PlatformKind::Desktop},
      {"Mac OS X", PlatformKind::Desktop},
      {"Android", PlatformKind::Phone},
      {"iOS", PlatformKind::Phone},
      {"Xbox One", PlatformKind::Console},
      {"PlayStation 4", PlatformKind::Console},
      {"Emscripten", PlatformKind::Other},
      {"", PlatformKind::Other},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(engine::Platform::kindOf(name), kind) << name;
}

}  // namespace

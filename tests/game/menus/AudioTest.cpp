/*
 * Loads small JSON scenes into the fixture's world and checks the sound toggle, the music kept
 * between scenes, one-shot sounds and the mixer's pause handling. Two scenes are registered before
 * each test; a test loads one, usually presses or steps frames, then compares components, stored
 * preferences and mixer state. Preferences that the toggle should pick up have to be set before
 * the load. Mixer changes driven by the game controller are read only after a frame has run.
 */
#include <string>

#include "MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/menus/AudioManager.h"
#include "game/menus/AudioRandom.h"
#include "game/menus/VLRPlaySound.h"
#include "game/menus/VLRToggleSound.h"
#include "game/progress/VLRGameController.h"

namespace {

using Velorra::Types::VLRToggleSound;

// A menu with music and the effects source, a toggle button, and a game scene whose own
// music gives way to the one that survives.
const char* kMenu = R"J({"objects": [
  {"name": "Music", "tag": "Music", "components": [
    {"type": "AudioSource", "fields": {"clip": "music_menu", "loop": true, "group": "music"}},
    {"type": "VLRGlobalMusic"}]},
  {"name": "Sound", "tag": "Sound", "components": [{"type": "AudioSource", "fields": {"volume": 0.7, "playOnAwake": false}}]},
  {"name": "Toggle", "components": [{"type": "Image", "fields": {"color": "#ff8000"}}, {"type": "VLRToggleSound"}]},
  {"name": "Click", "components": [{"type": "VLRPlaySound", "fields": {"sound": "button_click", "playOnStart": false}}]}
]})J";
// The music and effects levels differ (-6 and -2), so a test reading them back would notice if the
// two groups were swapped.
const char* kGame = R"J({"objects": [
  {"name": "GameController", "tag": "GameController", "components": [{"type": "VLRGameController", "fields": {"startDelay": 0}}]},
  {"name": "GameMusic", "tag": "Music", "components": [
    {"type": "AudioSource", "fields": {"clip": "music_game", "loop": true, "group": "music"}},
    {"type": "VLRGlobalMusic"}]},
  {"name": "PauseText", "components": [{"type": "Text"}]},
  {"name": "AudioManager", "components": [{"type": "AudioManager", "fields": {"PauseText": "PauseText",
    "Audiozzz": {"MasterVol": -3, "MusicVol": -6, "SfxVol": -2}}}]}
]})J";

class Audio : public MenuFixture {
 protected:
  // Registers the scene texts without loading them, which leaves a test free to store preferences
  // or add its own scenes first.
  void SetUp() override {
    scene("Menu", kMenu);
    scene("Game", kGame);
  }
  // Needs a loaded scene whose "Toggle" object carries an Image.
  float alpha() { return component<engine::Image>("Toggle").color.a; }
  bool effectsMuted() { return audio->mixer().groupMuted("effects"); }
};

TEST_F(Audio, TheToggleIsOnOrOffWhateverTheSourceVolumeWas) {
  load("Menu");
  auto& toggle = component<VLRToggleSound>("Toggle");
  auto& source = component<engine::AudioSource>("Sound");
  EXPECT_EQ(toggle.currentState, 1.f);  // no stored value: the source at 0.7 counts as on
  // Loading alone raised the volume from the scene's 0.7 to 1, because the toggle writes its
  // on/off state into the source.
  EXPECT_EQ(source.volume, 1.f);
  EXPECT_EQ(alpha(), 1.f);
  toggle.ToggleSound();
  EXPECT_EQ(toggle.currentState, 0.f);
  EXPECT_EQ(source.volume, 0.f);
  EXPECT_EQ(alpha(), 0.5f);
  EXPECT_EQ(component<engine::Image>("Toggle").color.r, 1.f);  // only the alpha changes
  EXPECT_TRUE(effectsMuted());
  // The fallback of -1 is a value the toggle never stores, so a missing entry fails here instead
  // of passing for "off".
  EXPECT_EQ(prefs.getFloat("SoundVolume", -1.f), 0.f);
  toggle.ToggleSound();
  EXPECT_EQ(source.volume, 1.f);
  EXPECT_FALSE(effectsMuted());
  EXPECT_EQ(prefs.getFloat("SoundVolume", -1.f), 1.f);
}

TEST_F(Audio, TheStoredChoiceIsReadBackAndClamped) {
  struct Case {
    float stored;
    float state;
  };
  // Covers both ends and the middle: -4 is clamped to 0, 7 to 1, and 0.3 counts as fully on,
  // giving state 1 and volume 1. The scene is loaded again for each case so that the toggle reads
  // the new value.
  for (Case c : {Case{0.f, 0.f}, Case{1.f, 1.f}, Case{-4.f, 0.f}, Case{7.f, 1.f}, Case{0.3f, 1.f}}) {
    prefs.setFloat("SoundVolume", c.stored);
    load("Menu");
    EXPECT_EQ(component<VLRToggleSound>("Toggle").currentState, c.state) << c.stored;
    EXPECT_EQ(component<engine::AudioSource>("Sound").volume, c.state) << c.stored;
    EXPECT_EQ(effectsMuted(), c.state == 0.f) << c.stored;
    // The load also writes the corrected value back, so a stored -4 has become 0 by now.
    EXPECT_EQ(prefs.getFloat("SoundVolume", -1.f), c.state) << c.stored;
  }
}

TEST_F(Audio, SoundOffSilencesEffectsPlayedAtAPointButNotTheMusic) {
  prefs.setFloat("SoundVolume", 0.f);
  load("Menu");
  EXPECT_EQ(audio->mixer().groupGain("effects"), 0.f);
  EXPECT_GT(audio->mixer().groupGain("music"), 0.f);
}

TEST_F(Audio, AToggleWithoutASoundObjectStillStoresAndDims) {
  scene("Bare",
        R"J({"objects": [{"name": "Toggle", "components": [{"type": "Image"}, {"type": "VLRToggleSound"}]}]})J");
  load("Bare");
  // With nothing stored the toggle starts on even without a source, so a single press lands on
  // off: 0 stored and half alpha.
  component<VLRToggleSound>("Toggle").ToggleSound();
  EXPECT_EQ(prefs.getFloat("SoundVolume", -1.f), 0.f);
  EXPECT_EQ(alpha(), 0.5f);
  EXPECT_EQ(errors(), 0u);
}

// The check finds a sound object without a source, which a run reports when the toggle starts;
// a file without the tagged object leaves it to the run (it may be kept from another scene).
TEST_F(Audio, TheCheckWantsASourceOnTheToggledSoundObject) {
  scene("Sourceless", R"J({"objects": [{"name": "Sound", "tag": "Sound"},
    {"name": "Toggle", "components": [{"type": "VLRToggleSound"}]}]})J");
  scene("Elsewhere", R"J({"objects": [{"name": "Toggle", "components": [{"type": "VLRToggleSound"}]}]})J");
  // This checks every registered scene, including the two from SetUp. Exactly one problem
  // therefore also shows that those two and "Elsewhere" raise none.
  const std::vector<std::string> problems = library.checkAll(world);
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("Sourceless"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("field 'soundObjectTag': object 'Sound' has no AudioSource to switch"), std::string::npos)
      << problems[0];
}

TEST_F(Audio, TheMenuMusicSurvivesIntoTheGameAndBackWithoutARestart) {
  load("Menu");
  frames(2);
  // Held as a Ref so that it can be tested after the scene changes; a plain reference would dangle
  // if the music object were destroyed.
  engine::Ref<engine::AudioSource> music(&component<engine::AudioSource>("Music"));
  const int plays = music->playCount();
  load("Game");
  frames(2);
  EXPECT_TRUE(music);
  EXPECT_EQ(count("GameMusic"), 0);
  // The menu text creates its own "Music" again, so a count of 1 below means that one of the two
  // gave way, and the live Ref shows it was the newcomer.
  load("Menu");
  frames(2);
  EXPECT_TRUE(music);
  EXPECT_EQ(count("Music"), 1);
  EXPECT_EQ(music->playCount(), plays);
}

TEST_F(Audio, OfTwoMusicObjectsInOneSceneTheFirstStays) {
  // Both objects arrive in the same load, so neither is a survivor from an earlier scene and their
  // order in the list decides.
  scene("Two", R"J({"objects": [
    {"name": "First", "tag": "Music", "components": [{"type": "VLRGlobalMusic"}]},
    {"name": "Second", "tag": "Music", "components": [{"type": "VLRGlobalMusic"}]}]})J");
  load("Two");
  frames(1);
  EXPECT_EQ(count("First"), 1);
  EXPECT_EQ(count("Second"), 0);
}

TEST_F(Audio, PlaySoundUsesTheTaggedSourceAndSkipsAnEmptyTagOrClip) {
  load("Menu");
  auto& click = component<Velorra::VLRPlaySound>("Click");
  auto& source = component<engine::AudioSource>("Sound");
  click.PlaySound();
  EXPECT_EQ(source.playCount(), 1);
  click.soundSourceTag = "";
  click.PlaySound();
  // The tag is restored before the clip is cleared, so each empty field is tried alone. The count
  // staying at 1 then covers both skips.
  click.soundSourceTag = "Sound";
  click.sound = {};
  click.PlaySound();
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Audio, TheMixerFollowsTheControllersPauseAndGameOverNotTheTimeScale) {
  load("Game");
  frames(1);
  auto& manager = component<AudioManager>("AudioManager");
  auto& gc = component<Velorra::VLRGameController>("GameController");
  EXPECT_FALSE(isOn("PauseText"));
  EXPECT_EQ(audio->getFloat("MusicVolGroups"), -6.f);
  EXPECT_EQ(audio->getFloat("SfxVolGroups"), -2.f);
  world.time.timeScale = 0.f;  // a stopped clock alone is no pause
  frames(1);
  EXPECT_FALSE(manager.isPaused());
  world.time.timeScale = 1.f;
  // The controller's own pause also stops the clock, which is why the time scale is expected to be
  // 0 below.
  gc.Pause(true);
  frames(1);
  EXPECT_TRUE(manager.isPaused());
  EXPECT_EQ(audio->mixer().snapshot(), "pause");
  EXPECT_EQ(world.time.timeScale, 0.f);
  gc.Unpause();
  frames(1);
  EXPECT_EQ(audio->mixer().snapshot(), "main");
  // The flag is set directly, so the test also stops the clock by hand to reproduce the frozen
  // state of a finished game.
  gc.isGameOver = true;
  world.time.timeScale = 0.f;
  frames(1);
  EXPECT_EQ(audio->mixer().snapshot(), "pause");
  EXPECT_EQ(world.time.timeScale, 0.f);  // the game-over freeze stays
  // A press of "Cancel" does nothing to the mixer by itself.
  input.setButton("Cancel", true);
  frames(1);
  EXPECT_EQ(audio->mixer().snapshot(), "pause");
}

TEST_F(Audio, ANewSceneStartsOnTheMainSnapshot) {
  load("Game");
  frames(1);
  component<Velorra::VLRGameController>("GameController").isGameOver = true;
  frames(1);
  // Confirms that the mixer really is on "pause" before the reload; otherwise the final check
  // could pass without any reset.
  ASSERT_EQ(audio->mixer().snapshot(), "pause");
  load("Game");
  frames(1);
  EXPECT_EQ(audio->mixer().snapshot(), "main");
}

TEST_F(Audio, TheMixerRecordRejectsUnknownEntriesAndSnapshots) {
  // In order: an unknown key, an unknown snapshot name, text where a level is expected, and a
  // number in place of the whole record.
  for (const char* fields : {R"J({"Audiozzz": {"Volume": 1}})J", R"J({"Audiozzz": {"Snap_Pause": "quiet"}})J",
                             R"J({"Audiozzz": {"MusicVol": "loud"}})J", R"J({"Audiozzz": 3})J"}) {
    scene("Bad", std::string(R"J({"objects": [{"name": "A", "components": [{"type": "AudioManager", "fields": )J") +
                     fields + "}]}]}");
    EXPECT_FALSE(world.loadSceneNow("Bad")) << fields;
  }
  // Looks only at the newest log line, so it covers the message of the last case.
  EXPECT_NE(world.log.lines().back().text.find("Audiozzz"), std::string::npos);
}

TEST_F(Audio, RandomPlaysItsOnlyClipAndAnEmptyListPlaysNothing) {
  scene("R", R"J({"objects": [
    {"name": "One", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}},
      {"type": "AudioRandom", "fields": {"AudioClips": ["coin"]}}]},
    {"name": "None", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}, {"type": "AudioRandom"}]}]})J");
  load("R");
  frames(1);
  // With a single clip in the list the random choice is certain, and since playOnAwake is off, the
  // one play counted below comes from AudioRandom.
  EXPECT_EQ(component<engine::AudioSource>("One").clip.name, "coin");
  EXPECT_EQ(component<engine::AudioSource>("One").playCount(), 1);
  EXPECT_EQ(component<engine::AudioSource>("None").playCount(), 0);
  EXPECT_EQ(errors(), 0u);
}

}  // namespace

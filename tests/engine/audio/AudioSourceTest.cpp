/*
 * Plays AudioSource components inside a World and judges them by the sound that comes out. A
 * source hands its clip, group and volume to the AudioMixer provided as a world service, frames
 * carry later changes over, and a post-mix capture measures the result. Two tests work without the
 * fixture: one reads the disk driver's file, the other never opens a device. The last test loads
 * scenes from text to check how clip names are validated.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

#include "AudioTestEnv.h"

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"

using audiotest::ScopedEnv;
using audiotest::sleepSeconds;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

// A world with the audio service on SDL's dummy driver and the mixed output captured.
class Sources : public testing::Test {
 protected:
  // The capture hooks into SDL_mixer, so it is created after the device is open.
  void SetUp() override {
    w.log.echo = false;
    ASSERT_TRUE(audio.open());
    capture.emplace();
  }
  // Unhooks the callback while the device is still open, in the reverse order of SetUp.
  void TearDown() override {
    capture.reset();
    audio.close();
  }
  // Builds a source that loops by default, so the sound lasts through any listening window. It
  // does not start playback; tests call play() or playDelayed() themselves.
  AudioSource* source(const char* name, const char* clip, const char* group = "effects", bool loop = true) {
    auto* s = w.createObject(name)->addComponent<AudioSource>();
    s->clip = {clip};
    s->loop = loop;
    s->group = group;
    return s;
  }
  // Runs a few frames, lets the audio thread mix, and listens to a fresh window.
  void listen(double window = 0.15) {
    // Three frames let changed fields reach the mixer. The 0.08 s pause then lets audio mixed
    // under the old settings drain, so clear() starts a window that holds the new state alone.
    // Without it, checks for a peak of exactly 0 could catch leftovers.
    for (int i = 0; i < 3; ++i) w.runFrame(0.016);
    sleepSeconds(0.08);
    capture->clear();
    sleepSeconds(window);
  }

  // Member order matters: the driver choice is set before the mixer exists and restored after it
  // is destroyed. The world likewise outlives the mixer and its registration, and the capture is
  // the first to go.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  engine::World w;
  AudioMixer audio{w, VELORRA_SOUNDS_DIR};
  engine::ServiceRegistration audioService = w.provide<AudioMixer>(audio);
  std::optional<audiotest::PostMixCapture> capture;
};

}  // namespace

TEST_F(Sources, VolumesAndGroupsThatSilenceOrNot) {
  struct Case {
    const char* what;
    const char* group;
    float volume;
    const char* param;
    float db;
    bool audible;
  };
  const Case cases[] = {
      {"full volume", "effects", 1.f, "SfxVolGroups", 0.f, true},
      {"source at volume 0", "effects", 0.f, "SfxVolGroups", 0.f, false},
      {"effects group at -80 dB", "effects", 1.f, "SfxVolGroups", -80.f, false},
      {"master at -80 dB", "effects", 1.f, "MasterVolGroups", -80.f, false},
      {"music at -80 dB leaves effects", "effects", 1.f, "MusicVolGroups", -80.f, true},
      {"music group at -80 dB", "music", 1.f, "MusicVolGroups", -80.f, false},
  };
  for (const Case& c : cases) {
    // The cases share one mixer, so each starts by putting the three parameters back to 0 dB.
    // Otherwise the -80 dB of one case would silence the next.
    for (const char* p : {"MasterVolGroups", "MusicVolGroups", "SfxVolGroups"}) audio.setFloat(p, 0.f);
    ASSERT_TRUE(audio.setFloat(c.param, c.db));
    AudioSource* s = source("Src", "music_menu", c.group);
    s->volume = c.volume;
    s->play();
    EXPECT_TRUE(s->isPlaying()) << c.what << ": a silent source still plays";
    listen();
    if (c.audible)
      EXPECT_GT(capture->peak(), 500) << c.what;
    else
      EXPECT_EQ(capture->peak(), 0) << c.what;
    // Removes the looping source and runs a frame so it cannot be heard in the next case.
    w.destroy(&s->object());
    w.runFrame(0.016);
  }
  EXPECT_EQ(w.log.errorCount(), 0u);
}

TEST_F(Sources, VolumeChangesReachTheSoundsAlreadyPlaying) {
  AudioSource* s = source("Src", "music_menu");
  s->play();
  s->playOneShot({"shot"});
  listen();
  ASSERT_GT(capture->peak(), 500);
  // No setter is called: the source has to pick up the plain field write during the frames that
  // listen() runs.
  s->volume = 0.f;  // as a sound toggle does
  listen();
  EXPECT_EQ(capture->peak(), 0);
}

TEST_F(Sources, PauseSnapshotChangesWhatTheGroupsOutput) {
  AudioSource* music = source("Music", "music_menu", "music");
  music->play();
  // Music varies in level, so this test compares RMS over a longer window instead of a single
  // peak.
  listen(0.3);
  const double musicMain = capture->rms();
  ASSERT_GT(musicMain, 100.0);

  // A blend time of 0 applies the snapshot at once, with no frames needed to finish it.
  ASSERT_TRUE(audio.transitionTo("pause", 0.f));
  listen(0.3);
  const double musicPaused = capture->rms();
  EXPECT_GT(musicPaused, 0.0) << "music plays on, lower";
  EXPECT_LT(musicPaused, musicMain * 0.5);

  AudioSource* sfx = source("Sfx", "music_game", "effects");
  // Stops the music so that anything still heard would have to come from the effects group.
  music->stop();
  sfx->play();
  listen();
  EXPECT_EQ(capture->peak(), 0) << "effects are silent while paused";

  ASSERT_TRUE(audio.transitionTo("main", 0.f));
  listen();
  EXPECT_GT(capture->peak(), 500) << "back to main";
}

TEST_F(Sources, PlayDelayedWaitsRealTimeFrames) {
  AudioSource* s = source("Src", "music_menu");
  // The delay is counted in frame time. The first listen() runs 3 frames, 0.048 s, well short of
  // 0.5 s. The 30 frames after it bring the total to 33 * 0.016 = 0.528 s, so the source has
  // started before the second window.
  s->playDelayed(0.5f);
  EXPECT_TRUE(s->isPlaying()) << "waiting counts as playing";
  w.time.timeScale = 0.f;  // a paused game still counts the delay
  listen();
  EXPECT_EQ(capture->peak(), 0);
  for (int i = 0; i < 30; ++i) w.runFrame(0.016);
  listen();
  EXPECT_GT(capture->peak(), 500);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  listen();
  EXPECT_EQ(capture->peak(), 0);
}

TEST_F(Sources, PlayOnAwakeAndSwitchingOffStops) {
  auto* o = w.createObject("Music");
  // The object is switched off before the component is added, so clip and loop are filled in by
  // the time activation triggers the automatic play.
  o->setActive(false);
  auto* s = o->addComponent<AudioSource>();
  s->clip = {"music_menu"};
  s->loop = true;
  o->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  listen();
  EXPECT_EQ(capture->peak(), 0);
}

TEST_F(Sources, ClipAtAPointIsPannedAndOutlivesItsCaller) {
  // The view is centred on 0 and reaches 8 units to each side, and pan is the offset divided by
  // that reach. So x = 4 gives 0.5, while x = -20 gives -2.5 and is clamped to -1.
  audio.setView(0.f, 8.f);
  EXPECT_FLOAT_EQ(audio.panAt({4, 0, 0}), 0.5f);
  EXPECT_FLOAT_EQ(audio.panAt({-20, 0, 0}), -1.f);
  auto* caller = w.createObject("Pickup");
  // At x = 8 the pan is fully right. The sound belongs to no source of the caller, so destroying
  // the caller must leave it playing.
  AudioSource::playClipAtPoint(w, {"music_menu"}, {8.f, 3.f, 0.f});
  w.destroy(caller);
  listen();
  EXPECT_EQ(capture->peak(0), 0) << "right edge of the view: nothing on the left";
  EXPECT_GT(capture->peak(1), 500);
}

TEST_F(Sources, DestroyingTheObjectStopsItsSounds) {
  AudioSource* s = source("Src", "music_menu");
  s->play();
  s->playOneShot({"music_game"});
  // Neither sound is stopped by hand; destroying the owner has to end both the main clip and the
  // one-shot.
  w.destroy(&s->object());
  listen();
  EXPECT_EQ(capture->peak(), 0);
}

TEST(AudioSourceOutput, ShotOneShotReachesTheDiskDriverFile) {
  // The process id keeps test processes running at the same time from writing to the same file.
  const std::string file = testing::TempDir() + "velorra-shot-" + std::to_string(::getpid()) + ".raw";
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
    engine::World w;
    w.log.echo = false;
    AudioMixer audio(w, VELORRA_SOUNDS_DIR);
    auto audioService = w.provide<AudioMixer>(audio);
    ASSERT_TRUE(audio.open());
    ASSERT_EQ(audio.isSilent(), false);
    auto* gun = w.createObject("Gun")->addComponent<AudioSource>();
    gun->playOnAwake = false;
    gun->playOneShot({"shot"});
    // The disk driver writes in real time.
    for (int i = 0; i < 30; ++i) {
      // Alternates frames with equal sleeps, 30 * 0.016 = 0.48 s, so world time and the driver's
      // real-time writing advance together.
      w.runFrame(0.016);
      sleepSeconds(0.016);
    }
    // Closes the device before the file is read, so nothing is still being written to it.
    audio.close();
  }
  std::vector<int16_t> samples;
  std::ifstream again(file, std::ios::binary);
  int16_t v = 0;
  while (again.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  std::remove(file.c_str());
  // At 44100 Hz stereo there are 88200 samples a second, so the 11025 required here stand for an
  // eighth of a second. That leaves ample room for a slow start within the 0.48 s run.
  ASSERT_GT(samples.size(), 44100u / 4) << "about half a second written";
  std::size_t loud = 0;
  // Adds 1 for each sample beyond the threshold. Counting many loud samples, not one peak, means a
  // lone click does not pass for the shot.
  for (int16_t s : samples) loud += std::abs(static_cast<int>(s)) > 1000;
  EXPECT_GT(loud, 1000u) << "the shot is in the file";
}

TEST(AudioSourceOutput, WithoutADeviceEverythingIsSilentAndQuiet) {
  engine::World w;
  w.log.echo = false;
  AudioMixer audio(w, VELORRA_SOUNDS_DIR);  // never opened, as in headless runs
  auto audioService = w.provide<AudioMixer>(audio);
  auto* s = w.createObject("Src")->addComponent<AudioSource>();
  s->clip = {"jump"};
  s->play();
  s->playOneShot({"shot"});
  AudioSource::playClipAtPoint(w, {"hurt"}, {0, 0, 0});
  w.runFrame(0.016);
  // With no open device, play() is accepted but leaves nothing playing, and none of the three
  // calls logs an error.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(audio.isSilent());
  EXPECT_EQ(w.log.errorCount(), 0u);
}

TEST(AudioClipField, NamesAreCheckedAgainstTheSoundsFolder) {
  struct Case {
    const char* value;
    bool loads;
    const char* clip;
  };
  const Case cases[] = {
      {R"("jump")", true, "jump"},      {"null", true, ""}, {R"("nosuch")", false, ""},
      {R"("../sprites/x")", false, ""}, {"3", false, ""},
  };
  // A fresh world for each case keeps log lines and objects from one value out of the next.
  for (const Case& c : cases) {
    engine::World w;
    w.log.echo = false;
    AudioMixer audio(w, VELORRA_SOUNDS_DIR);
    auto audioService = w.provide<AudioMixer>(audio);
    // The type has to be registered before loading, since the scene text refers to the component
    // by name.
    w.types.add<AudioSource>();
    engine::ContentLibrary lib{"/nonexistent"};
    // The value is spliced in as raw JSON, which is why strings in the table carry their own
    // quotes while null and 3 do not. Null loads as an empty clip name; a number, an unknown name
    // or a path out of the folder makes the whole scene load fail.
    lib.addSceneText("S", std::string(R"({"objects": [{"name": "Sound", "components": [{"type": "AudioSource",
        "fields": {"playOnAwake": false, "clip": )") +
                              c.value + "}}]}]}");
    auto contentService = w.provide<engine::ContentProvider>(lib);
    EXPECT_EQ(w.loadSceneNow("S"), c.loads) << c.value;
    if (c.loads)
      EXPECT_EQ(w.findByName("Sound")->getComponent<AudioSource>()->clip.name, c.clip);
    else
      EXPECT_TRUE(w.log.contains("clip")) << "the field is named: " << c.value;
  }
}

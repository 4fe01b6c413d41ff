/*
 * Checks the mixer on two levels. The group tests need no device: they set decibel levels, mutes,
 * player gains and snapshots, then read back the computed gain. The output tests play generated
 * tones on the dummy driver and measure the captured mix, so a known amplitude turns each gain
 * into an expected peak. Blends and delays advance through update(), while the sound itself runs
 * on real time, so tests combine explicit updates with sleeps.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

#include "AudioTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

using audiotest::sleepSeconds;
using engine::Mixer;
using engine::PlayParams;
using engine::SoundClip;

namespace {

// Makes an interleaved stereo sine with the same value on both sides. The default amplitude of
// 16000 is about half of the 16-bit range, so a peak reads directly as gain * 16000. A 0.25 s tone
// at 440 Hz holds exactly 110 cycles, so looping it makes no jump at the join. Amplitudes above
// 32767 would not fit the cast.
SoundClip tone(float seconds, float amplitude = 16000.0f, float hz = 440.0f) {
  const int frames = static_cast<int>(seconds * SoundClip::kSampleRate);
  std::vector<int16_t> pcm(frames * 2);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(amplitude * std::sin(2 * 3.14159265 * hz * i / SoundClip::kSampleRate));
    pcm[2 * i] = pcm[2 * i + 1] = v;
  }
  return SoundClip("tone", std::move(pcm));
}

// A mixer on the dummy driver with its output captured.
class MixerOutput : public testing::Test {
 protected:
  // The post-mix hook needs an open device, and the mixer comes last so its output is captured
  // from the start.
  void SetUp() override {
    ASSERT_TRUE(device.open());
    capture.emplace();
    mixer.emplace(reports);
  }
  // The mixer goes first, while capture and device still exist. The device itself ends later with
  // the fixture's members.
  void TearDown() override {
    mixer.reset();
    capture.reset();
  }
  // Lets the audio thread mix for a while, then starts a fresh capture window.
  void listen(double settle = 0.08, double window = 0.12) {
    sleepSeconds(settle);
    capture->clear();
    sleepSeconds(window);
  }

  // Declared before the device so the driver choice is in place when SetUp opens it, and is put
  // back after the device is gone.
  audiotest::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  // The device says once that it runs silent; the mixer's lines go to `reports`.
  audiotest::QuietLog deviceLog;
  engine::AudioDevice device{deviceLog};
  std::optional<audiotest::PostMixCapture> capture;
  audiotest::QuietLog reports;
  // Optional so that it can be built after the device opens and destroyed before the device does.
  std::optional<Mixer> mixer;
  const SoundClip loop = tone(0.25f);
};

PlayParams looping(const char* group = "effects", float volume = 1.0f, float pan = 0.0f) {
  PlayParams p;
  p.loop = true;
  p.group = group;
  p.volume = volume;
  p.pan = pan;
  return p;
}

}  // namespace

TEST(MixerGroups, GainIsTheProductOfTheGroupChain) {
  // Levels add up in dB along the chain and become a gain of 10^(dB/20). For -6 dB on both effects
  // and extra, the sum is -12 dB and the gain 0.2512; -20 dB on master alone gives 0.1.
  struct Case {
    const char* what;
    float master, effects, extra;  // dB
    float expected;                // gain of group "extra" under effects
  };
  const Case cases[] = {
      {"all at 0 dB", 0, 0, 0, 1.0f},
      {"-6 dB on two levels", 0, -6, -6, 0.2512f},
      {"master reaches the leaves", -20, 0, 0, 0.1f},
      {"-80 dB is silence", 0, -80, 0, 0.0f},
      {"below -80 dB too", -95, 10, 10, 0.0f},
  };
  audiotest::QuietLog log;
  for (const Case& c : cases) {
    // A new mixer for each case starts with its groups at 0 dB and without "extra", which could
    // not be added twice.
    Mixer mixer(log);
    ASSERT_TRUE(mixer.addGroup("extra", "effects"));
    mixer.setFloat("MasterVolGroups", c.master);
    mixer.setFloat("SfxVolGroups", c.effects);
    mixer.setGroupVolume("extra", c.extra);
    EXPECT_NEAR(mixer.groupGain("extra"), c.expected, 1e-3f) << c.what;
    // The music group stays at 0 dB, so its gain has to equal master's whatever happens under
    // effects.
    EXPECT_NEAR(mixer.groupGain("music"), mixer.groupGain("master"), 1e-6f) << c.what;
  }
}

TEST(MixerGroups, AMuteSilencesTheGroupAndItsChildrenAndKeepsTheVolume) {
  audiotest::QuietLog log;
  Mixer mixer(log);
  ASSERT_TRUE(mixer.addGroup("extra", "effects"));
  mixer.setFloat("SfxVolGroups", -6.f);
  ASSERT_TRUE(mixer.setGroupMuted("effects", true));
  // Compared exactly, because a mute gives a true zero and not just a very small gain.
  EXPECT_EQ(mixer.groupGain("effects"), 0.f);
  EXPECT_EQ(mixer.groupGain("extra"), 0.f);
  EXPECT_EQ(mixer.groupGain("music"), 1.f);
  mixer.setFloat("SfxVolGroups", 0.f);  // volumes written while muted stay silent
  EXPECT_EQ(mixer.groupGain("effects"), 0.f);
  mixer.setGroupMuted("effects", false);
  // Unmuting brings in the 0 dB written during the mute, so the gain is 1 and not the 0.501 of the
  // earlier -6 dB.
  EXPECT_EQ(mixer.groupGain("effects"), 1.f);
  EXPECT_FALSE(mixer.setGroupMuted("nowhere", true));
}

TEST(MixerGroups, APlayerGainMultipliesOnTopOfVolumesWrittenLater) {
  audiotest::QuietLog log;
  Mixer mixer(log);
  ASSERT_TRUE(mixer.addGroup("extra", "effects"));
  // The player gain is a linear factor, not decibels. It is kept apart from the volume, so 0.5 and
  // -6 dB give 0.5 * 0.5012 = 0.2506, for the group and for its child.
  ASSERT_TRUE(mixer.setGroupPlayerGain("effects", 0.5f));
  mixer.setFloat("SfxVolGroups", -6.f);  // a controller writing the volume keeps the player's gain
  EXPECT_NEAR(mixer.groupGain("effects"), 0.5f * 0.5012f, 1e-3f);
  EXPECT_NEAR(mixer.groupGain("extra"), 0.5f * 0.5012f, 1e-3f);
  EXPECT_EQ(mixer.groupGain("music"), 1.f);
  struct Case {
    float set, kept;
  };
  // Gains are held within 0 to 1: -1 becomes 0 and 2 becomes 1. NaN reads back as 1, so it never
  // enters the product. The last case leaves 0 behind, which the check after the loop uses to show
  // that the child falls silent too.
  for (const Case c : {Case{-1.f, 0.f}, Case{2.f, 1.f}, Case{NAN, 1.f}, Case{0.f, 0.f}}) {
    mixer.setGroupPlayerGain("effects", c.set);
    EXPECT_EQ(mixer.groupPlayerGain("effects"), c.kept) << c.set;
  }
  EXPECT_EQ(mixer.groupGain("extra"), 0.f);
  EXPECT_FALSE(mixer.setGroupPlayerGain("nowhere", 0.5f));
  // An unknown group reads as 1, the neutral factor.
  EXPECT_EQ(mixer.groupPlayerGain("nowhere"), 1.f);
}

TEST(MixerGroups, ParametersAndGroupsReportBadNames) {
  audiotest::QuietLog reports;
  Mixer mixer(reports);
  EXPECT_TRUE(mixer.setFloat("MusicVolGroups", -12.0f));
  // A parameter is another name for a group's volume, so both getters see the same -12 dB.
  EXPECT_FLOAT_EQ(mixer.getFloat("MusicVolGroups"), -12.0f);
  EXPECT_FLOAT_EQ(mixer.groupVolume("music"), -12.0f);
  EXPECT_FLOAT_EQ(mixer.getFloat("SfxVolGroups"), 0.0f);
  ASSERT_TRUE(reports.texts().empty());

  EXPECT_FALSE(mixer.setFloat("LoudnessVolGroups", 0.0f));
  EXPECT_FALSE(mixer.addGroup("music"));
  EXPECT_FALSE(mixer.addGroup("voices", "nowhere"));
  EXPECT_FALSE(mixer.addParameter("MusicVolGroups", "music"));
  EXPECT_FALSE(mixer.transitionTo("credits", 1.0f));
  EXPECT_FALSE(mixer.setGroupVolume("music", NAN));
  // Each of the six rejected calls above logs exactly one line, in call order, so the first line
  // belongs to the unknown parameter.
  EXPECT_EQ(reports.texts().size(), 6u);
  EXPECT_NE(reports.texts()[0].find("'LoudnessVolGroups'"), std::string::npos);

  // Groups and parameters added at run time behave like the built-in ones once group and parameter
  // names are new and the parent exists.
  ASSERT_TRUE(mixer.addGroup("voices", "effects"));
  ASSERT_TRUE(mixer.addParameter("VoiceVolGroups", "voices"));
  ASSERT_TRUE(mixer.setFloat("VoiceVolGroups", -6.0f));
  EXPECT_NEAR(mixer.groupGain("voices"), 0.501f, 1e-3f);
}

TEST(MixerGroups, SnapshotsBlendOverRealTime) {
  audiotest::QuietLog log;
  Mixer mixer(log);
  mixer.setFloat("MusicVolGroups", -6.0f);  // a player's setting survives the pause
  ASSERT_TRUE(mixer.transitionTo("pause", 1.0f));
  EXPECT_TRUE(mixer.isTransitioning());
  EXPECT_EQ(mixer.snapshot(), "pause");
  // Half of a 1 s blend has passed. Effects are halfway to -80 dB, so at -40 dB or 0.01. Music is
  // halfway to -10 dB on top of its own -6 dB, which makes -11 dB.
  mixer.update(0.5f);
  EXPECT_NEAR(mixer.groupGain("effects"), 0.01f, 1e-4f);  // halfway to -80 dB is -40 dB
  EXPECT_NEAR(mixer.groupGain("music"), std::pow(10.0f, -11.0f / 20.0f), 1e-3f);
  const float halfCutoff = mixer.groupLowpass("music");
  EXPECT_GT(halfCutoff, 900.0f);
  EXPECT_LT(halfCutoff, 20000.0f);
  // The total of 1.1 s overshoots the blend, which must stop at its target: effects at exactly 0
  // and music at -6 - 10 = -16 dB.
  mixer.update(0.6f);
  EXPECT_FALSE(mixer.isTransitioning());
  EXPECT_EQ(mixer.groupGain("effects"), 0.0f);
  EXPECT_NEAR(mixer.groupGain("music"), std::pow(10.0f, -16.0f / 20.0f), 1e-3f);
  EXPECT_NEAR(mixer.groupLowpass("music"), 900.0f, 1.0f);

  // Turning back mid-blend starts from where the blend is, not from a jump.
  mixer.transitionTo("main", 0.2f);
  mixer.update(0.1f);
  mixer.transitionTo("pause", 0.2f);
  // The blend back was halfway, at -40 dB, when it was reversed. Starting from either end would
  // read 0 or 1 here instead of 0.01.
  EXPECT_NEAR(mixer.groupGain("effects"), 0.01f, 1e-4f);
  mixer.transitionTo("main", 0.0f);
  EXPECT_NEAR(mixer.groupGain("effects"), 1.0f, 1e-5f);
  // A cutoff of 0 means that no low-pass is applied, not that everything is filtered out.
  EXPECT_EQ(mixer.groupLowpass("music"), 0.0f);
}

TEST_F(MixerOutput, VoicePlaysAtItsGainAndPan) {
  const engine::Voice v = mixer->play(loop, looping());
  ASSERT_TRUE(v.isValid());
  EXPECT_TRUE(mixer->isPlaying(v));
  listen();
  const int full = capture->peak();
  // The tolerance of 400 allows for rounding and for samples that miss the exact crest of the
  // sine.
  EXPECT_NEAR(full, 16000, 400);

  mixer->setFloat("SfxVolGroups", -6.0f);
  listen();
  EXPECT_NEAR(capture->peak(), full * 0.501, 400);

  mixer->setPan(v, -1.0f);
  listen();
  EXPECT_EQ(capture->peak(1), 0);
  EXPECT_GT(capture->peak(0), 4000);
}

TEST_F(MixerOutput, VolumeZeroAndMinus80DecibelsAreSilent) {
  const engine::Voice quiet = mixer->play(loop, looping("effects", 0.0f));
  ASSERT_TRUE(quiet.isValid());
  listen();
  EXPECT_EQ(capture->peak(), 0);
  // Ends the first voice so that the later windows measure the music voice alone.
  mixer->stop(quiet);

  mixer->setFloat("MusicVolGroups", -80.0f);
  const engine::Voice music = mixer->play(loop, looping("music"));
  ASSERT_TRUE(music.isValid());
  listen();
  EXPECT_EQ(capture->peak(), 0);

  // The voice volume is stored although nothing can be heard yet. Once the group returns to 0 dB,
  // the peak is 0.5 * 16000 = 8000.
  mixer->setVolume(music, 0.5f);  // still under a silent group
  mixer->setFloat("MusicVolGroups", 0.0f);
  listen();
  EXPECT_NEAR(capture->peak(), 8000, 300);
}

TEST_F(MixerOutput, PauseSnapshotSilencesEffectsAndLowersMusic) {
  // Music on the left, effects on the right, so both can be read from one mix.
  ASSERT_TRUE(mixer->play(loop, looping("music", 1.0f, -1.0f)).isValid());
  ASSERT_TRUE(mixer->play(loop, looping("effects", 1.0f, 1.0f)).isValid());
  listen();
  const int musicBefore = capture->peak(0);
  ASSERT_GT(musicBefore, 15000);
  ASSERT_GT(capture->peak(1), 15000);

  mixer->transitionTo("pause", 0.0f);
  listen();
  EXPECT_EQ(capture->peak(1), 0);
  const double ratio = double(capture->peak(0)) / musicBefore;
  EXPECT_GT(ratio, 0.15);  // -10 dB is 0.32, the low-pass takes a little of 440 Hz
  EXPECT_LT(ratio, 0.33);

  mixer->transitionTo("main", 0.1f);
  // Two updates of 0.05 s complete the 0.1 s blend. Sleeping alone would not move it, because
  // blends follow update().
  mixer->update(0.05f);
  mixer->update(0.05f);
  listen();
  EXPECT_GT(capture->peak(1), 15000);
  EXPECT_GT(capture->peak(0), 15000);
}

TEST_F(MixerOutput, DelayedVoiceWaitsForUpdates) {
  PlayParams p;
  p.delay = 0.1f;
  // The tone is a temporary that is gone before the delay ends, so the voice has to keep the
  // samples alive itself.
  const engine::Voice v = mixer->play(tone(0.3f), p);
  ASSERT_TRUE(v.isValid());
  EXPECT_TRUE(mixer->isPlaying(v));
  listen(0.0, 0.15);  // real time passes, but no update: nothing starts
  EXPECT_EQ(capture->peak(), 0);
  // The first update leaves 0.04 s of the 0.1 s delay. The second brings the total to 0.12 s and
  // starts the voice.
  mixer->update(0.06f);
  listen(0.0, 0.08);
  EXPECT_EQ(capture->peak(), 0);
  mixer->update(0.06f);
  // Settle and window add up to 0.1 s, which stays inside the 0.3 s tone.
  listen(0.02, 0.08);
  EXPECT_GT(capture->peak(), 10000);
}

TEST_F(MixerOutput, StoppedAndFinishedVoicesAreGone) {
  const engine::Voice looped = mixer->play(loop, looping());
  const engine::Voice shortOne = mixer->play(tone(0.05f));
  ASSERT_TRUE(looped.isValid() && shortOne.isValid());
  EXPECT_NE(looped, shortOne);
  mixer->stop(looped);
  EXPECT_FALSE(mixer->isPlaying(looped));
  // The 0.05 s tone runs out in real time, and the update afterwards lets the mixer notice that
  // before the handle is queried.
  sleepSeconds(0.15);
  mixer->update(0.15f);
  EXPECT_FALSE(mixer->isPlaying(shortOne));
  listen(0.0);
  EXPECT_EQ(capture->peak(), 0);
  // Old handles stay harmless after their channels are reused.
  const engine::Voice next = mixer->play(loop, looping("effects", 0.5f));
  mixer->setVolume(looped, 1.0f);
  mixer->stop(shortOne);
  EXPECT_TRUE(mixer->isPlaying(next));
  listen();
  EXPECT_NEAR(capture->peak(), 8000, 300);
}

TEST_F(MixerOutput, NothingToPlayGivesAnInvalidVoice) {
  EXPECT_FALSE(mixer->play(SoundClip()).isValid());
  EXPECT_TRUE(reports.texts().empty());  // an empty clip was already reported where it was loaded
  PlayParams p;
  p.group = "nowhere";
  // A bad group name is refused with a log line, unlike the empty clip above, which is refused
  // quietly.
  EXPECT_FALSE(mixer->play(loop, p).isValid());
  ASSERT_EQ(reports.texts().size(), 1u);
  EXPECT_NE(reports.texts()[0].find("unknown mixer group 'nowhere'"), std::string::npos);
  EXPECT_FALSE(mixer->isPlaying(engine::Voice{}));
}

TEST(MixerVoices, TooManyVoicesAreReportedNotPlayed) {
  audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  audiotest::QuietLog deviceLog;
  engine::AudioDevice device(deviceLog);
  ASSERT_TRUE(device.open());
  audiotest::QuietLog reports;
  // Limits this mixer to two voices. The 0.5 s clips are still playing when the third call comes,
  // so it finds no free voice and must be refused instead of cutting one off.
  Mixer mixer(reports, 2);
  const SoundClip clip = tone(0.5f);
  EXPECT_TRUE(mixer.play(clip).isValid());
  EXPECT_TRUE(mixer.play(clip).isValid());
  EXPECT_FALSE(mixer.play(clip).isValid());
  ASSERT_EQ(reports.texts().size(), 1u);
  EXPECT_NE(reports.texts()[0].find("voices busy"), std::string::npos);
}

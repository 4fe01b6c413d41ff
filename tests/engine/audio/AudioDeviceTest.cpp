/*
 * Exercises the audio device through SDL's environment-selected drivers and judges it by its state
 * and logged lines. The dummy driver covers silent running, fallback and exclusive opening. The
 * disk driver turns playback into a raw file, so the last test can follow a clip from the library
 * through the mixer to real output bytes. Environment overrides are scoped and have to be in place
 * before open() is called.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"

#include "AudioTestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

using audiotest::ScopedEnv;
using engine::AudioDevice;

namespace {

using Reports = audiotest::QuietLog;

}  // namespace

TEST(AudioDevice, DummyDriverRunsTheMixerAndSaysItIsSilentOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Reports reports;
  AudioDevice device(reports);
  ASSERT_TRUE(device.open());
  EXPECT_TRUE(device.isOpen());
  EXPECT_TRUE(device.isSilent());
  EXPECT_EQ(device.driverName(), "dummy");
  // Closing and reopening the same device must not repeat the notice, so one line is expected
  // after two successful opens.
  device.close();
  EXPECT_FALSE(device.isOpen());
  ASSERT_TRUE(device.open());
  ASSERT_EQ(reports.texts().size(), 1u);
  EXPECT_EQ(reports.texts()[0], "audio: no sound device, running silent");
}

TEST(AudioDevice, UnusableDriverFallsBackToDummyAndLeavesTheChoiceAlone) {
  Reports reports;
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    AudioDevice device(reports);
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.driverName(), "dummy");
    ASSERT_EQ(reports.texts().size(), 1u);
    // rfind with position 0 is a prefix test, which lets extra detail follow the notice here.
    EXPECT_EQ(reports.texts()[0].rfind("audio: no sound device, running silent", 0), 0u);
  }
  // The fallback must not stick: the next device honours SDL_AUDIODRIVER again.
  const std::string file = testing::TempDir() + "velorra_fallback.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
  AudioDevice device(reports);
  ASSERT_TRUE(device.open());
  EXPECT_EQ(device.driverName(), "disk");
  EXPECT_FALSE(device.isSilent());
  device.close();
  std::remove(file.c_str());
}

TEST(AudioDevice, OnlyOneOpensAtATime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Reports reports;
  AudioDevice first(reports);
  ASSERT_TRUE(first.open());
  // Drops the silent-running line from the first open, so the count below covers the refusal
  // alone.
  reports.clear();
  AudioDevice second(reports);
  EXPECT_FALSE(second.open());
  ASSERT_EQ(reports.texts().size(), 1u);
  EXPECT_NE(reports.texts()[0].find("already open"), std::string::npos);
}

TEST(AudioDevice, PlayedShotReachesTheDiskDriverOutput) {
  const std::string file = testing::TempDir() + "velorra_shot.raw";
  // A file left by an earlier run could otherwise satisfy the checks below.
  std::remove(file.c_str());
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
    Reports reports;
    AudioDevice device(reports);
    ASSERT_TRUE(device.open());
    engine::Mixer mixer(reports);
    engine::SoundLibrary library(VELORRA_SOUNDS_DIR, reports);
    const engine::SoundClip shot = library.load("shot");
    ASSERT_FALSE(shot.isEmpty());
    ASSERT_TRUE(mixer.play(shot).isValid());
    // Playback takes real time, so the wait covers the whole clip plus 0.15 s for buffering.
    // Leaving the scope then destroys the mixer before the device, and the file is read after both
    // are gone.
    audiotest::sleepSeconds(shot.seconds() + 0.15);
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44100u);  // a quarter second of S16 stereo at least
  int peak = 0;
  // Steps over whole 16-bit samples; the i + 1 bound ignores an odd last byte.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t v;
    std::memcpy(&v, &bytes[i], 2);
    peak = std::max(peak, std::abs(int(v)));
  }
  EXPECT_GT(peak, 8000);
  std::remove(file.c_str());
}

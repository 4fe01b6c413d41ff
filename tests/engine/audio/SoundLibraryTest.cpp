#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"

#include "AudioTestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::SoundLibrary;

namespace {

// A folder of sound files written by the test.
class SoundFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("velorra_sounds_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    write("beep.sfx", "layer sine\n  length 0.1\n");
    write("broken.sfx", "layer sine\n  length 0.1\n  wobble 3\n");
    writeWav("mono.wav", 22050, 2205);  // 0.1 s of mono 16-bit
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  void writeWav(const std::string& name, uint32_t rate, uint32_t frames) {
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    const uint32_t bytes = frames * 2;
    std::ofstream out(dir / name, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  }
  SoundLibrary library() { return SoundLibrary(dir.string(), reports); }

  fs::path dir;
  audiotest::QuietLog reports;
};

}  // namespace

TEST_F(SoundFolder, RecipeIsRenderedOnceAndShared) {
  SoundLibrary lib = library();
  const engine::SoundClip a = lib.load("beep");
  EXPECT_NEAR(a.seconds(), 0.15f, 0.01f);
  EXPECT_TRUE(lib.isLoaded("beep"));
  EXPECT_EQ(lib.load("beep").samples().data(), a.samples().data());
  EXPECT_EQ(lib.load("beep.sfx").frameCount(), a.frameCount());
  lib.unload("beep");
  EXPECT_FALSE(lib.isLoaded("beep"));
  EXPECT_FALSE(a.isEmpty());  // a clip held elsewhere keeps its samples
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(SoundFolder, MissingOrBrokenClipIsOneErrorAndAnEmptyClip) {
  SoundLibrary lib = library();
  EXPECT_TRUE(lib.load("nothing").isEmpty());
  EXPECT_TRUE(lib.load("nothing").isEmpty());
  ASSERT_EQ(reports.texts().size(), 1u);
  EXPECT_NE(reports.texts()[0].find("missing sound 'nothing'"), std::string::npos);

  EXPECT_TRUE(lib.load("broken").isEmpty());
  ASSERT_EQ(reports.texts().size(), 2u);
  EXPECT_NE(reports.texts()[1].find("broken.sfx:3: unknown keyword 'wobble'"), std::string::npos) << reports.texts()[1];

  EXPECT_TRUE(lib.load("gone.wav").isEmpty());
  EXPECT_EQ(reports.texts().size(), 3u);

  // 30 repeats every 600 s asked for 10 GB and was tried again at every play.
  write("endless.sfx", "layer sine\n  repeat 30 every 600\n");
  for (int play = 0; play < 3; ++play) EXPECT_TRUE(lib.load("endless").isEmpty());
  ASSERT_EQ(reports.texts().size(), 4u);
  EXPECT_NE(reports.texts()[3].find("endless.sfx: the sound would last"), std::string::npos) << reports.texts()[3];
}

TEST_F(SoundFolder, WavIsConvertedToStereo44100WithOrWithoutADevice) {
  for (bool withDevice : {false, true}) {
    audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::QuietLog deviceLog;
    engine::AudioDevice device(deviceLog);
    if (withDevice) {
      ASSERT_TRUE(device.open());
    }
    SoundLibrary lib = library();
    const engine::SoundClip clip = lib.load("mono");
    EXPECT_NEAR(clip.frameCount(), 4410, 8) << (withDevice ? "device" : "no device");
    ASSERT_FALSE(clip.isEmpty());
    EXPECT_EQ(clip.samples()[200], clip.samples()[201]);  // mono copied to both sides
    EXPECT_EQ(clip.chunk() != nullptr, withDevice);
  }
  EXPECT_TRUE(reports.texts().empty()) << (reports.texts().empty() ? "" : reports.texts().front());
}

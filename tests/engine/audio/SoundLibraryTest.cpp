/*
 * Checks how sound files become clips, using a temporary folder that the fixture fills with a good
 * recipe, a broken one and a WAV file. The library hands out clips whose length is known at once
 * and whose samples are made on first use, by a worker thread or from a disk cache. The tests tell
 * these routes apart through counters, sample pointers and the log. New library objects stand for
 * new program runs, as they start with no clips in memory.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"

#include "AudioTestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using engine::SoundLibrary;

namespace {

// A folder of sound files written by the test.
class SoundFolder : public testing::Test {
 protected:
  // Each process gets its own folder, named by its id. The bad keyword sits on the third line of
  // broken.sfx because a test expects that line number in the message.
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("velorra_sounds_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    write("beep.sfx", "layer sine\n  length 0.1\n");
    write("broken.sfx", "layer sine\n  length 0.1\n  wobble 3\n");
    writeWav("mono.wav", 22050, 2205);  // 0.1 s of mono 16-bit
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // Writes a minimal mono 16-bit PCM WAV by hand. Integers go out in the machine's byte order,
  // which has to be little-endian to match the format.
  void writeWav(const std::string& name, uint32_t rate, uint32_t frames) {
    std::vector<int16_t> samples(frames);
    // A sawtooth that repeats every 50 samples, from -10000 up to 9600, well within 16 bits.
    for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    const uint32_t bytes = frames * 2;
    std::ofstream out(dir / name, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header counts as 36. For 2205
    // frames that is 36 + 4410 = 4446.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block has 16 bytes: PCM tag, one channel, sample rate, bytes per second, bytes
    // per frame and bits per sample. With one 16-bit channel, a frame is 2 bytes.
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
  // The rendered sound is 0.05 s longer than the recipe's length of 0.1.
  EXPECT_NEAR(a.seconds(), 0.15f, 0.01f);
  EXPECT_TRUE(lib.isLoaded("beep"));
  // Equal data pointers prove that the second load shares the samples instead of rendering an
  // equal copy.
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
  // The failure is remembered, so asking again gives another empty clip without a second log line.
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
  // The recipe is refused for its length, and that refusal is remembered too: three plays add one
  // line.
  for (int play = 0; play < 3; ++play) EXPECT_TRUE(lib.load("endless").isEmpty());
  ASSERT_EQ(reports.texts().size(), 4u);
  EXPECT_NE(reports.texts()[3].find("endless.sfx: the sound would last"), std::string::npos) << reports.texts()[3];
}

TEST_F(SoundFolder, WavIsConvertedToStereo44100WithOrWithoutADevice) {
  for (bool withDevice : {false, true}) {
    audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::QuietLog deviceLog;
    // Declared before the library and the clip, so the device is still there when they are
    // destroyed.
    engine::AudioDevice device(deviceLog);
    if (withDevice) {
      ASSERT_TRUE(device.open());
    }
    // A new library in each pass makes the file load again under the current device state.
    SoundLibrary lib = library();
    const engine::SoundClip clip = lib.load("mono");
    // Doubling the rate from 22050 to 44100 turns 2205 frames into 4410. The margin of 8 allows
    // for the resampler's edges.
    EXPECT_NEAR(clip.frameCount(), 4410, 8) << (withDevice ? "device" : "no device");
    ASSERT_FALSE(clip.isEmpty());
    EXPECT_EQ(clip.samples()[200], clip.samples()[201]);  // mono copied to both sides
    // A mixer chunk is available only while a device is open; the samples can be read either way.
    EXPECT_EQ(clip.chunk() != nullptr, withDevice);
  }
  EXPECT_TRUE(reports.texts().empty()) << (reports.texts().empty() ? "" : reports.texts().front());
}

TEST_F(SoundFolder, RecipeIsSynthesisedOnlyWhenItsSamplesAreNeeded) {
  SoundLibrary lib = library();
  const engine::SoundClip clip = lib.load("beep");
  // Its length is known from the recipe alone: a silent run never pays for the samples.
  EXPECT_NEAR(clip.seconds(), 0.15f, 0.01f);
  // These checks have to come before samples(), because that call is what triggers the synthesis.
  EXPECT_FALSE(clip.isPrepared());
  EXPECT_EQ(lib.synthesisedCount(), 0);
  EXPECT_EQ(static_cast<int64_t>(clip.samples().size()), clip.frameCount() * 2);
  // Loading again returns the samples already made, so the counter stays at 1.
  EXPECT_EQ(lib.load("beep").samples().data(), clip.samples().data());
  EXPECT_EQ(lib.synthesisedCount(), 1);
}

TEST_F(SoundFolder, PrefetchSynthesisesOnAWorkerThread) {
  SoundLibrary lib = library();
  const engine::SoundClip early = lib.load("beep");
  lib.setPrefetch(true);  // clips loaded before are queued too
  write("boop.sfx", "layer square\n  length 0.2\n");
  const engine::SoundClip later = lib.load("boop");
  // Polls for about two seconds at least before giving up. It asks isPrepared() and not samples(),
  // since samples() would do the work on this thread and hide a worker that never ran.
  for (int i = 0; i < 2000 && !(early.isPrepared() && later.isPrepared()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(early.isPrepared());
  EXPECT_TRUE(later.isPrepared());
  EXPECT_EQ(lib.synthesisedCount(), 2);
  EXPECT_EQ(static_cast<int64_t>(later.samples().size()), later.frameCount() * 2);
}

// Every block uses a new library, so nothing carries over in memory and the counters show whether
// the samples were synthesised or read from disk.
TEST_F(SoundFolder, DiskCacheIsKeyedByTheRecipeAndSurvivesDamage) {
  const fs::path cache = dir / "cache";
  std::vector<int16_t> first;
  {
    SoundLibrary lib = library();
    lib.setCacheDirectory(cache.string());
    // Asking for the samples synthesises them and also writes the cache file that is counted
    // below.
    first = lib.load("beep").samples();
    EXPECT_EQ(lib.synthesisedCount(), 1);
    EXPECT_EQ(lib.cacheReadCount(), 0);
  }
  ASSERT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);
  {
    SoundLibrary lib = library();
    lib.setCacheDirectory(cache.string());
    // Compares contents, as the samples now come from disk and live in another buffer.
    EXPECT_EQ(lib.load("beep").samples(), first);
    EXPECT_EQ(lib.synthesisedCount(), 0);
    EXPECT_EQ(lib.cacheReadCount(), 1);
  }
  // A cut or overwritten cache file is made again, never played as it is.
  for (const auto& entry : fs::directory_iterator(cache)) fs::resize_file(entry.path(), 100);
  {
    SoundLibrary lib = library();
    lib.setCacheDirectory(cache.string());
    EXPECT_EQ(lib.load("beep").samples(), first);
    // The file cut to 100 bytes is rejected, so the samples are synthesised again and still match
    // the first run.
    EXPECT_EQ(lib.synthesisedCount(), 1);
  }
  // Another recipe text is another key, even under the same name.
  write("beep.sfx", "layer sine\n  length 0.3\n");
  {
    SoundLibrary lib = library();
    lib.setCacheDirectory(cache.string());
    // The new length of 0.3 plus 0.05 shows that the old entry was not used for the edited recipe.
    EXPECT_NEAR(lib.load("beep").seconds(), 0.35f, 0.01f);
    EXPECT_EQ(static_cast<int64_t>(lib.load("beep").samples().size()), lib.load("beep").frameCount() * 2);
    EXPECT_EQ(lib.synthesisedCount(), 1);
  }
  EXPECT_TRUE(reports.texts().empty());
}

TEST(SoundClipMaker, AMakerThatBreaksItsPromisedLengthLeavesTheClipSilent) {
  // Promises 10 frames, which is 20 stereo samples, but the maker returns 7. The clip keeps its
  // promised frame count while its samples stay empty and no chunk is made, so a length mismatch
  // never reaches playback.
  const engine::SoundClip clip("odd", 10, [] { return std::vector<int16_t>(7, 1); });
  EXPECT_EQ(clip.frameCount(), 10);
  EXPECT_TRUE(clip.samples().empty());
  EXPECT_EQ(clip.chunk(), nullptr);
}

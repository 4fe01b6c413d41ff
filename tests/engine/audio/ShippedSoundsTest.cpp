/*
 * Parses and renders each recipe in a table of sound names, then measures the samples for length,
 * level, clipping and DC offset. The recipe's loop flag decides how the ending is judged: a loop
 * has to join its own start smoothly, a one-shot has to fade to near silence. No audio device is
 * involved, because rendering is plain computation. Adding a row to the table adds a separate
 * named test.
 */
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::SoundRecipeParser;
using engine::SoundSynth;

namespace {

struct Shipped {
  const char* name;
  float minSeconds;
  float maxSeconds;
};

// Every sound the game plays, with the length it should have.
const Shipped kSounds[] = {
    {"jump", 0.05f, 0.5f},         {"shot", 0.1f, 0.8f},        {"rocket_burst", 0.1f, 1.0f},
    {"water_shot", 0.05f, 0.6f},   {"hurt", 0.1f, 0.8f},        {"enemy_hit", 0.03f, 0.4f},
    {"enemy_death", 0.2f, 1.5f},   {"bomb_laid", 0.05f, 0.8f},  {"explosion", 0.5f, 2.5f},
    {"pickup", 0.1f, 1.0f},        {"gift", 0.3f, 2.5f},        {"landing", 0.03f, 0.4f},
    {"shop_select", 0.02f, 0.4f},  {"unlock", 0.3f, 2.5f},      {"error", 0.1f, 0.8f},
    {"button_click", 0.01f, 0.2f}, {"level_up", 0.5f, 3.0f},    {"game_over", 1.0f, 5.0f},
    {"coin", 0.1f, 0.8f},          {"music_menu", 8.0f, 16.0f}, {"music_game", 8.0f, 16.0f},
};

class ShippedSound : public testing::TestWithParam<Shipped> {};

}  // namespace

TEST_P(ShippedSound, RendersAtAGoodLevelWithoutClippingOrOffset) {
  const Shipped& s = GetParam();
  engine::SoundRecipe recipe;
  engine::RecipeError error;
  ASSERT_TRUE(SoundRecipeParser::parseFile(std::string(VELORRA_SOUNDS_DIR) + "/" + s.name + ".sfx", recipe, error))
      << error.message();
  const std::vector<int16_t> pcm = SoundSynth::render(recipe);
  // Samples are interleaved stereo, so half their number is the frame count.
  const double seconds = pcm.size() / 2.0 / SoundSynth::kSampleRate;
  EXPECT_GE(seconds, s.minSeconds);
  EXPECT_LE(seconds, s.maxSeconds);

  int peak = 0;
  size_t railed = 0;
  double sum = 0, squares = 0;
  for (int16_t v : pcm) {
    peak = std::max(peak, std::abs(int(v)));
    // Counts samples at either end of the range. Since -32767 is included, limiting to a symmetric
    // range is caught as well.
    railed += (v >= 32767 || v <= -32767);
    sum += v;
    squares += double(v) * v;
  }
  // Levels are relative to 32768 as full scale. The limits of -1 and -12 dB below keep the peak
  // between about 8231 and 29205. An all-zero sound gives minus infinity and fails the lower
  // limit.
  const double peakDb = 20 * std::log10(peak / 32768.0);
  // Uses 10 * log10 because the mean square is a power; the peak is an amplitude and takes 20.
  const double rmsDb = 10 * std::log10(squares / pcm.size() / (32768.0 * 32768.0));
  EXPECT_EQ(railed, 0u) << "clipped";
  EXPECT_LT(peakDb, -1.0);
  EXPECT_GT(peakDb, -12.0);
  EXPECT_GT(rmsDb, -30.0);
  // The mean may be off zero by 0.002 of full scale, about 65 sample steps.
  EXPECT_LT(std::abs(sum / pcm.size()) / 32768.0, 0.002) << "DC offset";

  const size_t frames = pcm.size() / 2;
  if (recipe.loop) {
    // The join from the last frame to the first is no bigger than steps inside the loop.
    int largestStep = 0;
    // Samples 2 * i and 2 * i - 2 are neighbouring frames of the left channel. Its largest step
    // sets the limit for the join on both channels.
    for (size_t i = 1; i < frames; ++i) largestStep = std::max(largestStep, std::abs(pcm[2 * i] - pcm[2 * i - 2]));
    for (int ch = 0; ch < 2; ++ch) {
      EXPECT_LE(std::abs(pcm[ch] - pcm[2 * (frames - 1) + ch]), largestStep);
    }
  } else {
    // A one-shot ends silent so it never stops on a click.
    EXPECT_LT(std::abs(pcm[2 * (frames - 1)]), 64);
  }
}

// The sound's name becomes the test's suffix. GoogleTest requires these to be unique and made of
// letters, digits and underscores, so table names have to follow that.
INSTANTIATE_TEST_SUITE_P(Content, ShippedSound, testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

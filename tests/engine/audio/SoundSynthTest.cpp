/*
 * Renders short recipes through the parser and the synth, then measures length, zero crossings,
 * peaks and mean instead of comparing with stored audio. Samples are interleaved stereo, so a
 * frame is two values and the left sample of frame i is pcm[2 * i].
 */
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::RecipeError;
using engine::SoundRecipe;
using engine::SoundRecipeParser;
using engine::SoundSynth;

namespace {

SoundRecipe parseOk(const std::string& text) {
  SoundRecipe recipe;
  RecipeError error;
  EXPECT_TRUE(SoundRecipeParser::parse(text, "test.sfx", recipe, error)) << error.message();
  return recipe;
}

std::vector<int16_t> renderText(const std::string& text) { return SoundSynth::render(parseOk(text)); }

// Peak of the left channel over [from, to) seconds.
int peakLeft(const std::vector<int16_t>& pcm, double from, double to) {
  const size_t a = static_cast<size_t>(from * SoundSynth::kSampleRate);
  // Clamped to the frames there are; a window wholly past the end gives a peak of 0.
  const size_t b = std::min(pcm.size() / 2, static_cast<size_t>(to * SoundSynth::kSampleRate));
  int peak = 0;
  for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(int(pcm[2 * i])));
  return peak;
}

}  // namespace

TEST(SoundSynthRender, SineHasItsPitchAndLength) {
  const auto pcm = renderText("layer sine\n  freq 441\n  length 0.5\n  env 0.01 0 1 0.05\n");
  // 0.5 s held plus the 0.05 s release.
  EXPECT_NEAR(pcm.size() / 2.0 / SoundSynth::kSampleRate, 0.55, 0.002);
  int crossings = 0;
  const size_t a = 4410, b = 4410 + 44100 / 4;  // a quarter second inside the held part
  for (size_t i = a; i < b; ++i) {
    if ((pcm[2 * i] < 0) != (pcm[2 * i + 2] < 0)) ++crossings;
  }
  // A sine crosses zero twice a cycle, so 441 Hz over a quarter second gives about 220 crossings.
  EXPECT_NEAR(crossings, 2 * 441 / 4, 2);
}

TEST(SoundSynthRender, NotesStartOnTheirStepsAndRestsAreSilent) {
  // 60 bpm, one beat per step: notes at 0 s and 2 s, a rest at 1 s.
  const auto pcm = renderText(
      "tempo 60\nlayer triangle\n  step 1\n  env 0.005 0 1 0.05\n"
      "  notes C4 . C4\n");
  EXPECT_GT(peakLeft(pcm, 0.1, 0.9), 2000);
  // The first note's release is over at 1.05 s, before this window opens.
  EXPECT_EQ(peakLeft(pcm, 1.1, 1.9), 0);
  EXPECT_GT(peakLeft(pcm, 2.1, 2.9), 2000);
}

TEST(SoundSynthRender, LoopWrapsTailsToTheStart) {
  const std::string body = "tempo 60\nlayer sine\n  step 1\n  env 0.005 0 1 0.6\n  notes . . . A4\n";
  const auto once = renderText(body);
  const auto looped = renderText("loop on\n" + body);
  EXPECT_EQ(looped.size(), 4u * SoundSynth::kSampleRate * 2);  // exactly four steps
  EXPECT_EQ(peakLeft(once, 0.05, 0.3), 0);
  // The note is held from 3 s to 4 s and its release would run on to 4.6 s; in the loop that tail
  // lands on the first 0.6 s.
  EXPECT_GT(peakLeft(looped, 0.05, 0.3), 1000);  // the last note's release
}

TEST(SoundSynthRender, NormalizeSetsThePeakAndDutyLeavesNoOffset) {
  const auto pcm = renderText("normalize 0.5\nlayer square\n  duty 0.2\n  freq 300\n  length 0.4\n");
  int peak = 0;
  double sum = 0;
  for (int16_t v : pcm) {
    peak = std::max(peak, std::abs(int(v)));
    sum += v;
  }
  EXPECT_NEAR(peak, 16384, 2);
  // A square that is high for a fifth of each cycle has a mean far from zero unless the offset is
  // taken out.
  EXPECT_LT(std::abs(sum / pcm.size()), 30.0);  // under 0.1% of full scale
}

TEST(SoundSynthRender, IsDeterministicAndTheSeedChangesNoise) {
  const std::string body = "layer noise\n  length 0.1\n";
  EXPECT_EQ(renderText("seed 4\n" + body), renderText("seed 4\n" + body));
  EXPECT_NE(renderText("seed 4\n" + body), renderText("seed 5\n" + body));
}

TEST(SoundSynthRender, DurationCutsAndRepeatAddsCopies) {
  const auto cut = renderText("duration 0.1\nlayer sine\n  length 1\n");
  EXPECT_EQ(cut.size(), 4410u * 2);
  // The left sample of the last frame.
  EXPECT_EQ(cut[cut.size() - 2], 0);  // faded, no step at the cut
  // The copies sound from 0 to 0.11 s and from 0.3 to 0.41 s, so the second window below falls in
  // the gap between them.
  const auto twice = renderText("layer sine\n  length 0.1\n  env 0.001 0 1 0.01\n  repeat 2 every 0.3\n");
  EXPECT_GT(peakLeft(twice, 0.32, 0.38), 2000);
  EXPECT_EQ(peakLeft(twice, 0.15, 0.28), 0);
}

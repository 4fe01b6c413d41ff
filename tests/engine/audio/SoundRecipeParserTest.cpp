#include "engine/audio/SoundRecipeParser.h"

#include <gtest/gtest.h>

using engine::RecipeError;
using engine::SoundRecipe;
using engine::SoundRecipeParser;

namespace {

// A refusal is reported through EXPECT and the recipe is returned all the same, since ASSERT works
// only in functions returning void. Callers therefore assert sizes before they index.
SoundRecipe parseOk(const std::string& text) {
  SoundRecipe recipe;
  RecipeError error;
  EXPECT_TRUE(SoundRecipeParser::parse(text, "test.sfx", recipe, error)) << error.message();
  return recipe;
}

}  // namespace

TEST(SoundRecipeParser, ErrorsNameTheFileTheLineAndTheProblem) {
  struct Case {
    const char* text;
    int line;
    const char* mentions;
  };
  const Case cases[] = {
      {"layer sqr\n", 1, "unknown waveform 'sqr'"},
      {"# c\nlayer sine\n  frq 440\n", 3, "unknown keyword 'frq'"},
      {"layer sine\n  freq abc\n", 2, "expects a number, got 'abc'"},
      {"layer sine\n  freq 440 -> \n", 2, "missing the value after '->'"},
      {"layer sine\n  freq 440 -> 880 wobble\n", 2, "curve"},
      {"layer sine\n  env 0.1 0.1 0.5\n", 2, "expects 4 values"},
      {"layer sine\n  env 0.1 0.1 1.5 0.1\n", 2, "out of range"},
      {"freq 440\nlayer sine\n", 1, "belongs to a layer"},
      {"layer sine\ntempo 120\n", 2, "before the first layer"},
      {"layer square\n  notes C4 H4\n", 2, "bad note 'H4'"},
      {"layer square\n  notes . - C4\n", 2, "'-' at step 2 has no note to hold"},
      {"layer sine\n  repeat 2.5\n", 2, "whole number"},
      {"layer sine\n  repeat 2 each 0.1\n", 2, "'every'"},
      {"loop maybe\nlayer sine\n", 1, "'on' or 'off'"},
      {"duration 1\n", 0, "no layers"},
  };
  for (const Case& c : cases) {
    SoundRecipe recipe;
    RecipeError error;
    EXPECT_FALSE(SoundRecipeParser::parse(c.text, "sounds/bad.sfx", recipe, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.what.find(c.mentions), std::string::npos) << c.text << " -> " << error.what;
    const std::string prefix =
        c.line > 0 ? "sounds/bad.sfx:" + std::to_string(c.line) + ": " : std::string("sounds/bad.sfx: ");
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(error.message().rfind(prefix, 0), 0u) << error.message();
  }
}

// Each value in its range, the product too long: refused at parse, before any sample is made.
TEST(SoundRecipeParser, RecipesLongerThanTheLimitAreErrors) {
  struct Case {
    const char* text;
    bool parses;
    int line;
    const char* mentions;
  };
  const Case cases[] = {
      {"layer sine\n  repeat 30 every 600\n", false, 0, "would last 17400.2 s"},
      {"duration 600\nlayer sine\n", false, 0, "would last 600 s, more than the 60 s"},
      {"layer sine\n  start 600\n", false, 0, "more than the 60 s"},
      {"echo 5 0.95\nlayer sine\n", false, 0, "more than the 60 s"},
      {"loop on\nlayer sine\n  step 64\n  notes C4\n  repeat 100\n", false, 0, "more than the 60 s"},
      {"layer sine\n  length 0.001\n  repeat 10000 every 0.001\nlayer sine\n  length 0.001\n"
       "  notes x x x x x x x x x x\n  repeat 10000\n",
       false, 4, "more than 100000 notes and repeats"},
      {"duration 60\nlayer sine\n  repeat 10000 every 0.001\n", true, 0, ""},
      {"layer sine\n  length 59\n", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SoundRecipe recipe;
    RecipeError error;
    EXPECT_EQ(SoundRecipeParser::parse(c.text, "sounds/long.sfx", recipe, error), c.parses) << error.message();
    if (c.parses) continue;
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.what.find(c.mentions), std::string::npos) << error.what;
  }
}

TEST(SoundRecipeParser, AcceptsCommentsSharpsFractionsAndGluedArrows) {
  // The '#' in F#4 is a sharp, while the ones after a space start a comment.
  const SoundRecipe r = parseOk(
      "tempo 90 # slow\nlayer square # lead\n  step 1/4\n"
      "  freq 200->400 exp 0.1\n  notes F#4 - Bb3 .\n  notes x X\n");
  ASSERT_EQ(r.layers.size(), 1u);
  const auto& l = r.layers[0];
  EXPECT_FLOAT_EQ(l.stepBeats, 0.25f);
  EXPECT_FLOAT_EQ(l.freq.to, 400.0f);
  EXPECT_FLOAT_EQ(l.freq.seconds, 0.1f);
  EXPECT_EQ(l.noteSteps, 6);  // the second notes line continues the first
  // Six steps make four notes: the '-' stretches F#4 to two steps and the '.' is a rest, so
  // neither gets an entry.
  ASSERT_EQ(l.notes.size(), 4u);
  EXPECT_NEAR(l.notes[0].frequency, 369.99f, 0.01f);
  EXPECT_EQ(l.notes[0].steps, 2);
  EXPECT_NEAR(l.notes[1].frequency, 233.08f, 0.01f);
  EXPECT_EQ(l.notes[2].frequency, 0.0f);  // a hit
  EXPECT_LT(l.notes[2].velocity, l.notes[3].velocity);
}

TEST(SoundRecipeParser, MissingFileIsAnErrorForTheWholeFile) {
  SoundRecipe recipe;
  RecipeError error;
  EXPECT_FALSE(SoundRecipeParser::parseFile("/nonexistent/x.sfx", recipe, error));
  EXPECT_EQ(error.line, 0);
  EXPECT_EQ(error.message(), "/nonexistent/x.sfx: cannot open the file");
}

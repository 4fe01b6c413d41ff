// A sound recipe from the fuzzer: parsed, and when it parses rendered, within the length limit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/SoundSynth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SoundRecipe recipe;
  engine::RecipeError error;
  if (!engine::SoundRecipeParser::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.sfx", recipe,
                                        error))
    return 0;
  const std::vector<int16_t> samples = engine::SoundSynth::render(recipe);
  // Stereo samples of at most the longest recipe allowed, with a little room for rounding.
  const double most = (engine::SoundRecipeParser::kMaxSeconds + 1.0) * engine::SoundSynth::kSampleRate * 2;
  if (static_cast<double>(samples.size()) > most) {
    std::fprintf(stderr, "fuzz sound: %zu samples, past the length limit\n", samples.size());
    std::abort();
  }
  return 0;
}

#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Renders a parsed recipe (SoundRecipeParser) into 16-bit stereo PCM at 44100 Hz.
// Rendering is deterministic: noise comes from the recipe's seed.
class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  // Renders interleaved left/right frames.
  static std::vector<int16_t> render(const SoundRecipe& recipe);

  // Stereo frames render() returns, known without rendering.
  static int64_t frameCount(const SoundRecipe& recipe);

  // Length of the rendered sound in seconds.
  static float lengthSeconds(const SoundRecipe& recipe);
};

}  // namespace engine

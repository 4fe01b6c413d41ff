// Renders every shipped recipe and prints its levels and how much faster than real time
// it renders. Run from anywhere: the sounds folder is compiled in.
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

// Takes the folder from the first argument, else the compiled-in one. Each recipe is parsed,
// rendered once and measured; one that fails to parse prints its error and stays out of the
// totals.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path dir = argc > 1 ? argv[1] : VELORRA_SOUNDS_DIR;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".sfx") files.push_back(entry.path());
  }
  // Directory iteration has no set order, so sorting keeps the rows of two runs comparable.
  std::sort(files.begin(), files.end());
  std::printf("%-14s %8s %9s %9s %9s %10s\n", "sound", "seconds", "peak dB", "rms dB", "dc", "x realtime");
  double totalAudio = 0.0, totalRender = 0.0;
  for (const fs::path& path : files) {
    engine::SoundRecipe recipe;
    engine::RecipeError error;
    if (!engine::SoundRecipeParser::parseFile(path.string(), recipe, error)) {
      std::printf("%s\n", error.message().c_str());
      continue;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<int16_t> pcm = engine::SoundSynth::render(recipe);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double peak = 0, sum = 0, dc = 0;
    for (int16_t v : pcm) {
      const double x = v / 32768.0;
      peak = std::max(peak, std::abs(x));
      sum += x * x;
      dc += x;
    }
    // Two samples make one frame, so 2 * kSampleRate samples last one second.
    const double seconds = pcm.size() / 2.0 / engine::SoundSynth::kSampleRate;
    totalAudio += seconds;
    totalRender += took;
    // The 1e-12 keeps silence finite: -240 dB for peak, -120 dB for rms, whose factor is 10
    // because it takes the mean square.
    std::printf("%-14s %8.3f %9.1f %9.1f %9.5f %10.0f\n", path.stem().c_str(), seconds, 20 * std::log10(peak + 1e-12),
                10 * std::log10(sum / pcm.size() + 1e-12), dc / pcm.size(), seconds / took);
  }
  // Weighted by time, not a mean of the rows: 1 s in 1 ms plus 1 s in 4 ms gives 400x, not 625x.
  std::printf("all: %.2f s of sound rendered %.0fx faster than real time\n", totalAudio, totalAudio / totalRender);
}

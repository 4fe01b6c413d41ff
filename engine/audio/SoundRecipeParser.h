#pragma once
#include <cstddef>

#include <string>
#include <string_view>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Where a recipe went wrong: file, 1-based line (0: the file as a whole) and what.
struct RecipeError {
  std::string file;
  int line = 0;
  std::string what;
  // "file:line: what", the form reported to the log.
  std::string message() const;
};

// Reads the text recipe language described in docs/sounds.md into a SoundRecipe. A recipe that
// would sound longer than kMaxSeconds, or play more than kMaxSoundings notes and repeats in all,
// is an error: every value may be in range while their product asks for gigabytes.
class SoundRecipeParser {
 public:
  static constexpr float kMaxSeconds = 60.0f;
  static constexpr long kMaxSoundings = 100000;
  // A recipe file larger than this is refused unread.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // Parses recipe text. `file` only names the source in errors. On failure returns false,
  // fills `error` and leaves `recipe` unspecified.
  static bool parse(std::string_view text, const std::string& file, SoundRecipe& recipe, RecipeError& error);

  // Reads and parses a recipe file; a missing file is an error with line 0. `text`, when given,
  // receives the file's text as it was parsed (a cache key made from it matches the recipe).
  static bool parseFile(const std::string& path, SoundRecipe& recipe, RecipeError& error, std::string* text = nullptr);
};

}  // namespace engine

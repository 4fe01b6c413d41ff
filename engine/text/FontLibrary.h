#pragma once

#include <SDL_ttf.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

// Which face a piece of text needs: Latin (and digits, punctuation) or Arabic, each
// regular or bold.
enum class FontRole { Latin, LatinBold, Arabic, ArabicBold };

// Font files to try for each role, first found wins.
struct FontLibraryDef {
  std::array<std::vector<std::string>, 4> candidates = defaultCandidates();
  // The system font files this game ships with on Debian (fonts-dejavu-core, fonts-noto-core),
  // each first looked for in `ownFolder` when one is given (an installed game's copies).
  static std::array<std::vector<std::string>, 4> defaultCandidates(const std::string& ownFolder = {});
  // The candidates for the game whose content folder is `contentRoot`: its own copies sit in
  // the `fonts` folder beside the content (see the install layout), then the system's.
  static FontLibraryDef forContent(const std::string& contentRoot);
};

// Opens fonts by role and pixel size, keeping each opened size. Starts SDL_ttf while
// it lives. A role none of whose files exist is logged once and gives null.
class FontLibrary {
 public:
  // Fonts that cannot be found or opened are error lines of `log`.
  explicit FontLibrary(Log& log, FontLibraryDef def = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font for `role` at `pixelSize` (em size in pixels, clamped to 1..1000); null
  // when no candidate file opens.
  TTF_Font* font(FontRole role, int pixelSize);
  // The file chosen for `role`, empty when none exists.
  const std::string& path(FontRole role);

 private:
  Log& log_;
  FontLibraryDef def_;
  std::array<std::string, 4> resolved_;
  std::array<bool, 4> resolvedDone_{};
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  bool ttfStarted_ = false;
};

}  // namespace engine

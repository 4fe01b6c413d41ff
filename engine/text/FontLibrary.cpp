/*
 * Picks a font file for each role and opens it at the sizes asked for. path() settles on the first
 * candidate that exists, and font() starts from that file, moving on if it does not open. The
 * library owns the opened fonts, so the pointers it returns must not be closed by callers or used
 * after it is destroyed.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <filesystem>

namespace engine {

// The four lists are indexed by the integer value of FontRole, so their order must match the enum:
// Latin, LatinBold, Arabic, ArabicBold. Within a role, the other weight serves as a fallback.
std::array<std::vector<std::string>, 4> FontLibraryDef::defaultCandidates(const std::string& ownFolder) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  const std::string noto = "/usr/share/fonts/truetype/noto/";
  // DejaVu also carries Arabic letters, so it backs up the Noto faces.
  std::array<std::vector<std::string>, 4> system = {{
      {dejavu + "DejaVuSans.ttf", dejavu + "DejaVuSans-Bold.ttf"},
      {dejavu + "DejaVuSans-Bold.ttf", dejavu + "DejaVuSans.ttf"},
      {noto + "NotoSansArabic-Regular.ttf", noto + "NotoSansArabic-Bold.ttf", dejavu + "DejaVuSans.ttf"},
      {noto + "NotoSansArabic-Bold.ttf", noto + "NotoSansArabic-Regular.ttf", dejavu + "DejaVuSans-Bold.ttf",
       dejavu + "DejaVuSans.ttf"},
  }};
  if (ownFolder.empty()) return system;
  std::array<std::vector<std::string>, 4> withOwn;
  for (std::size_t role = 0; role < system.size(); ++role) {
    for (const std::string& file : system[role])
      withOwn[role].push_back((std::filesystem::path(ownFolder) / std::filesystem::path(file).filename()).string());
    // The own-folder copies all come before the system files, so even an own copy of the fallback
    // weight wins over the preferred system face.
    withOwn[role].insert(withOwn[role].end(), system[role].begin(), system[role].end());
  }
  return withOwn;
}

FontLibraryDef FontLibraryDef::forContent(const std::string& contentRoot) {
  FontLibraryDef def;
  if (!contentRoot.empty())
    def.candidates = defaultCandidates((std::filesystem::path(contentRoot) / ".." / "fonts").string());
  return def;
}

namespace {
const char* roleName(FontRole role) {
  switch (role) {
    case FontRole::LatinBold:
      return "bold Latin";
    case FontRole::Arabic:
      return "Arabic";
    case FontRole::ArabicBold:
      return "bold Arabic";
    case FontRole::Latin:
      break;
  }
  return "Latin";
}
}  // namespace

FontLibrary::FontLibrary(Log& log, FontLibraryDef def) : log_(log), def_(std::move(def)) {
  if (TTF_Init() == 0) {
    ttfStarted_ = true;
  } else {
    log_.error(std::string("FontLibrary: cannot start SDL_ttf: ") + TTF_GetError());
  }
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit().
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

const std::string& FontLibrary::path(FontRole role) {
  const int r = int(role);
  if (!resolvedDone_[r]) {
    // Set before the search so that a failed one is remembered too, and the missing role is logged
    // once.
    resolvedDone_[r] = true;
    for (const std::string& candidate : def_.candidates[r]) {
      std::error_code ec;
      // The error_code overload does not throw; a path that cannot be examined counts as missing.
      if (std::filesystem::is_regular_file(candidate, ec)) {
        resolved_[r] = candidate;
        break;
      }
    }
    if (resolved_[r].empty()) {
      std::string tried;
      for (const std::string& c : def_.candidates[r]) tried += " " + c;
      log_.error(std::string("FontLibrary: no font file for ") + roleName(role) + " text; tried:" + tried);
    }
  }
  return resolved_[r];
}

TTF_Font* FontLibrary::font(FontRole role, int pixelSize) {
  if (!ttfStarted_) return nullptr;
  // Clamping before the key is built lets sizes 0 and 1 share one entry, as do 1000 and 5000.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  const auto key = std::make_pair(int(role), pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& first = path(role);
  if (first.empty()) return nullptr;
  // A file that exists but does not open hands over to the next candidate.
  const auto& candidates = def_.candidates[int(role)];
  TTF_Font* font = nullptr;
  // Candidates before the resolved one were already found not to be files, so the search resumes
  // there.
  for (auto it = std::find(candidates.begin(), candidates.end(), first); it != candidates.end() && !font; ++it) {
    font = TTF_OpenFont(it->c_str(), pixelSize);
    if (font) {
      // Later sizes start at the file that opened, and path() now reports it.
      resolved_[int(role)] = *it;
    } else {
      log_.error(*it + ": cannot open font: " + TTF_GetError());
    }
  }
  // Failures are not cached, so the next request tries the files again and logs again.
  if (!font) return nullptr;
  fonts_[key] = font;
  return font;
}

}  // namespace engine

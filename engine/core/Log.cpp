/*
 * Both public calls go through one private step that counts, echoes, then stores. The error count
 * therefore keeps rising once the line limit is reached, while the text search sees only the
 * stored lines.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::info(const std::string& text) { add(false, text); }
void Log::error(const std::string& text) { add(true, text); }

bool Log::contains(const std::string& needle) const {
  for (const Line& line : lines_)
    if (line.text.find(needle) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  lines_.clear();
  errors_ = 0;
}

void Log::add(bool isError, const std::string& text) {
  if (isError) ++errors_;
  if (echo) std::fprintf(stderr, "%s%s\n", isError ? "error: " : "", text.c_str());
  if (lines_.size() < maxLines) lines_.push_back({isError, text});
}

}  // namespace engine

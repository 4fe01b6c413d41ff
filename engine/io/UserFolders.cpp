/*
 * Composes per-application folder paths from the environment, falling back to the home directory;
 * it only builds strings and creates no folder.
 */
#include "engine/io/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

std::string homeFolder() {
  const char* homeVariable = std::getenv("HOME");
  if (homeVariable && homeVariable[0] != '\0') return homeVariable;
  struct passwd entry;
  struct passwd* result = nullptr;
  char buffer[4096];
  // The result's strings live in the local buffer, so pw_dir must be copied into the returned
  // string before this function ends.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir &&
      result->pw_dir[0] != '\0')
    return result->pw_dir;
  return {};
}

std::string folder(const char* variable, const char* underHome, const std::string& appId) {
  // Relative XDG paths are to be ignored, by those variables' own rules.
  const char* base = std::getenv(variable);
  if (base && base[0] == '/') return std::string(base) + "/" + appId;
  const std::string home = homeFolder();
  // Without this test an empty home would give a path at the filesystem root, such as
  // "/.cache/<appId>".
  if (home.empty()) return {};
  return home + "/" + underHome + "/" + appId;
}

}  // namespace

std::string UserFolders::data(const std::string& appId) { return folder("XDG_DATA_HOME", ".local/share", appId); }

std::string UserFolders::cache(const std::string& appId) { return folder("XDG_CACHE_HOME", ".cache", appId); }

}  // namespace engine

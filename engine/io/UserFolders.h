#pragma once

#include <string>

namespace engine {

// The user's own folders for an application, by the XDG rules: a variable that holds an
// absolute path wins, else a folder under the home directory. Empty when there is no home.
class UserFolders {
 public:
  // $XDG_DATA_HOME/<appId> or ~/.local/share/<appId>: what must survive (saved progress).
  static std::string data(const std::string& appId);
  // $XDG_CACHE_HOME/<appId> or ~/.cache/<appId>: what can be made again (synthesised sounds).
  static std::string cache(const std::string& appId);
};

}  // namespace engine

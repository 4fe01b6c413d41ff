#pragma once

namespace engine {

// In a browser, files last only inside the page's persistent storage: the page mounts that
// storage as a folder and loads it before the game starts; a file replaced there is then
// committed to it. On the desktop every folder lasts and both calls do nothing.
class BrowserStorage {
 public:
  // The mounted folder, or nullptr when there is none (the desktop, or the web build under node).
  static const char* folder();
  // Starts writing the folder's changes to the persistent storage as one transaction, so a
  // page closed meanwhile keeps all the old files or all the new ones. Writes that come while
  // one runs are gathered into the next.
  static void commit();
};

}  // namespace engine

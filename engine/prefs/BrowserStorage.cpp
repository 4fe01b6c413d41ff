#include "engine/prefs/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's script (web/storage.js) sets Module.velorraStorage once the folder is mounted
// and loaded.
EM_JS(int, velorraStorageMounted, (), { return Module.velorraStorage ? 1 : 0; });
EM_JS(void, velorraStorageCommit, (), {
  if (Module.velorraStorage) Module.velorraStorage.commit();
});
#endif

namespace engine {

const char* BrowserStorage::folder() {
#ifdef __EMSCRIPTEN__
  if (velorraStorageMounted()) return "/persistent";
#endif
  return nullptr;
}

void BrowserStorage::commit() {
#ifdef __EMSCRIPTEN__
  velorraStorageCommit();
#endif
}

}  // namespace engine

#include "game/menus/VLRGlobalMusic.h"

#include "engine/core/World.h"

namespace Velorra {

void VLRGlobalMusic::onCreate() {
  bool beforeMe = true;
  for (engine::SceneObject* other : world().findAllWithTag(musicTag)) {
    if (other == &object()) {
      beforeMe = false;
      continue;
    }
    if (other->isDestroyPending()) continue;
    // A survivor from the last scene wins; otherwise the first in the scene does.
    if (other->isKeptOnLoad() || beforeMe) {
      // Off before its sources switch on, so the newcomer's music never starts.
      object().setActive(false);
      world().destroy(&object());
      return;
    }
  }
}

void VLRGlobalMusic::onFirstFrame() {
  if (!object().isDestroyPending()) world().keepOnLoad(&object());
}

void VLRGlobalMusic::describe(engine::TypeInfo<VLRGlobalMusic>& t) {
  t.name("VLRGlobalMusic", "Velorra").field("musicTag", &VLRGlobalMusic::musicTag);
}

}  // namespace Velorra

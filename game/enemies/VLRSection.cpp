#include "game/enemies/VLRSection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRSection::onFirstFrame() {
  engine::World& w = world();
  gameController.reset(w.findWithTag("GameController"));
  // With no game controller the message is skipped with one line (a section previewed alone).
  w.sendMessageToTag("GameController", "ChangeGap", sectionGap);
}

void VLRSection::describe(engine::TypeInfo<VLRSection>& t) {
  t.name("VLRSection", "Velorra")
      .state("gameController", &VLRSection::gameController)
      .field("sectionGap", &VLRSection::sectionGap, -1e6f, 1e6f);
}

}  // namespace Velorra

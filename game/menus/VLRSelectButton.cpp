/*
 * Hands the chosen button to the current event system on activation.
 */
#include "game/menus/VLRSelectButton.h"

#include "engine/ui/EventSystem.h"

namespace Velorra {

void VLRSelectButton::onActivate() {
  engine::EventSystem* events = engine::EventSystem::current(world());
  // With no event system or no button to point at, the selection stays as it was.
  if (events && selectedButton) events->setSelectedGameObject(selectedButton.get());
}

void VLRSelectButton::describe(engine::TypeInfo<VLRSelectButton>& t) {
  t.name("VLRSelectButton", "Velorra").field("selectedButton", &VLRSelectButton::selectedButton);
}

}  // namespace Velorra

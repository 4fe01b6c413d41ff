/*
 * Registers the group's settings as named fields; the group holds data that other code acts on.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::describe(TypeInfo<CanvasGroup>& t) {
  t.name("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine

/*
 * Registers the shared carousel under its own type name, with the list as "characterListhat".
 */
#include "game/shop/CharacterSelectionhat.h"

#include "engine/core/World.h"

void CharacterSelectionhat::describe(engine::TypeInfo<CharacterSelectionhat>& t) {
  t.name("CharacterSelectionhat");
  describeSelection(t, "characterListhat");
}

/*
 * Registers the shared carousel under its own type name, with the list as "characterListface".
 */
#include "game/shop/CharacterSelectionFace.h"

#include "engine/core/World.h"

void CharacterSelectionFace::describe(engine::TypeInfo<CharacterSelectionFace>& t) {
  t.name("CharacterSelectionFace");
  describeSelection(t, "characterListface");
}

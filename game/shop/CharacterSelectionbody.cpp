/*
 * Resets the time scale to 1 and loads "Game" once the chosen position is stored, and registers
 * the list as "characterList".
 */
#include "game/shop/CharacterSelectionbody.h"

#include "engine/core/World.h"

void CharacterSelectionbody::afterConfirm() {
  time().timeScale = 1.f;
  world().loadScene("Game");
}

void CharacterSelectionbody::describe(engine::TypeInfo<CharacterSelectionbody>& t) {
  t.name("CharacterSelectionbody");
  describeSelection(t, "characterList");
}

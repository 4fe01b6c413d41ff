#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/CharacterSelection.h"

// The carousel of body variants.
class CharacterSelectionbody : public CharacterSelection {
 public:
  static void describe(engine::TypeInfo<CharacterSelectionbody>& t);

 protected:
  // Confirming the body starts the game.
  void afterConfirm() override;
};

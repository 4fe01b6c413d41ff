#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/CharacterSelection.h"

// The carousel of hat variants.
class CharacterSelectionhat : public CharacterSelection {
 public:
  static void describe(engine::TypeInfo<CharacterSelectionhat>& t);
};

#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/CharacterSelection.h"

// The carousel of face variants.
class CharacterSelectionFace : public CharacterSelection {
 public:
  static void describe(engine::TypeInfo<CharacterSelectionFace>& t);
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// A button that starts the game scene.
class ShopUi : public engine::Component {
 public:
  void ConfirmButton();
  static void describe(engine::TypeInfo<ShopUi>& t);
};

#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/shop/PlayerPart.h"
#include "game/shop/VLRHatShop.h"

namespace Velorra {

// Puts the chosen hat of the VLRHatShop on the hero's sprites.
class VLRPlayerHat : public PlayerPart {
 public:
  engine::Ref<engine::SceneObject> HatObject;

  void dress() override;
  static void describe(engine::TypeInfo<VLRPlayerHat>& t);

 private:
  engine::Ref<VLRHatShop> shopObject;
};

}  // namespace Velorra

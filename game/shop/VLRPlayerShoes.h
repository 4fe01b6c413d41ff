#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/shop/PlayerPart.h"
#include "game/shop/VLRShoesShop.h"

namespace Velorra {

// Puts the chosen shoes (both feet show the same picture) of the VLRShoesShop on the hero's sprites.
class VLRPlayerShoes : public PlayerPart {
 public:
  engine::Ref<engine::SceneObject> ShoesRObject;
  engine::Ref<engine::SceneObject> ShoesLObject;

  void dress() override;
  static void describe(engine::TypeInfo<VLRPlayerShoes>& t);

 private:
  engine::Ref<VLRShoesShop> ShoeseshopObject;
};

}  // namespace Velorra

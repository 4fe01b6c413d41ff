#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/shop/PlayerPart.h"
#include "game/shop/VLRFaceShop.h"

namespace Velorra {

// Puts the chosen face of the VLRFaceShop on the hero's sprites.
class VLRPlayerFace : public PlayerPart {
 public:
  engine::Ref<engine::SceneObject> coloredFaceObject;

  void dress() override;
  static void describe(engine::TypeInfo<VLRPlayerFace>& t);

 private:
  engine::Ref<VLRFaceShop> shopObject;
};

}  // namespace Velorra

#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/shop/PlayerPart.h"
#include "game/shop/VLRBodyShop.h"

namespace Velorra {

// Puts the chosen body and hands of the VLRBodyShop on the hero's sprites.
class VLRPlayerBody : public PlayerPart {
 public:
  engine::Ref<engine::SceneObject> BodyObject;
  engine::Ref<engine::SceneObject> HandrObject;
  engine::Ref<engine::SceneObject> HandlObject;

  void dress() override;
  static void describe(engine::TypeInfo<VLRPlayerBody>& t);

 private:
  engine::Ref<VLRBodyShop> shopObject;
};

}  // namespace Velorra

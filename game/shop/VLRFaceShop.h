#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/UnlockableShop.h"

namespace Velorra {

// The face shop: its items' pictures go on the hero's face.
class VLRFaceShop : public UnlockableShop {
 public:
  static constexpr bool kHasMoneyIncrease = true;
  const char* selectionKey() const override { return "PlayerFaceIndex"; }
  const char* listName() const override { return "playerFaceBalls"; }

  static void describe(engine::TypeInfo<VLRFaceShop>& t);

 protected:
  void fillButton(const Types::Unlockable& item, engine::SceneObject& button) const override;
  std::vector<const char*> purchasedChildren() const override { return {"FaceIcon"}; }
};

}  // namespace Velorra

#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/UnlockableShop.h"

namespace Velorra {

// The left hand shop: its items' pictures go on the hero's left hand.
class VLRHandlShop : public UnlockableShop {
 public:
  static constexpr bool kHasMoneyIncrease = true;
  const char* selectionKey() const override { return "PlayerHandlIndex"; }
  const char* listName() const override { return "playerFaceBalls"; }

  static void describe(engine::TypeInfo<VLRHandlShop>& t);

 protected:
  void fillButton(const Types::Unlockable& item, engine::SceneObject& button) const override;
  std::vector<const char*> purchasedChildren() const override { return {"HandlIcon"}; }
};

}  // namespace Velorra

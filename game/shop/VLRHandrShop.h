#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/UnlockableShop.h"

namespace Velorra {

// The right hand shop: its items' pictures go on the hero's right hand.
class VLRHandrShop : public UnlockableShop {
 public:
  static constexpr bool kHasMoneyIncrease = true;
  const char* selectionKey() const override { return "PlayerHandrIndex"; }
  const char* listName() const override { return "playerFaceBalls"; }

  static void describe(engine::TypeInfo<VLRHandrShop>& t);

 protected:
  void fillButton(const Types::Unlockable& item, engine::SceneObject& button) const override;
  std::vector<const char*> purchasedChildren() const override { return {"HandrIcon"}; }
};

}  // namespace Velorra

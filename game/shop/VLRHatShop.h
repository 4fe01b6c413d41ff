#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/UnlockableShop.h"

namespace Velorra {

// The hat shop: its items' pictures go on the hero's hat.
class VLRHatShop : public UnlockableShop {
 public:
  static constexpr bool kHasSecondMoneyLabel = true;
  const char* selectionKey() const override { return "PlayerHatIndex"; }
  const char* listName() const override { return "playerHats"; }

  static void describe(engine::TypeInfo<VLRHatShop>& t);

 protected:
  void fillButton(const Types::Unlockable& item, engine::SceneObject& button) const override;
  std::vector<const char*> purchasedChildren() const override { return {"HatIcon"}; }
};

}  // namespace Velorra

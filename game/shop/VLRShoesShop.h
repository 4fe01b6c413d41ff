#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/UnlockableShop.h"

namespace Velorra {

// The shoes shop: its items' pictures go on the hero's shoes.
class VLRShoesShop : public UnlockableShop {
 public:
  const char* selectionKey() const override { return "PlayerShoesIndex"; }
  const char* listName() const override { return "playerShoes"; }

  static void describe(engine::TypeInfo<VLRShoesShop>& t);

 protected:
  void fillButton(const Types::Unlockable& item, engine::SceneObject& button) const override;
  std::vector<const char*> purchasedChildren() const override { return {"ShoesIcon"}; }
};

}  // namespace Velorra

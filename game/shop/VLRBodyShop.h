#pragma once
#include "engine/core/TypeInfo.h"
#include "game/shop/UnlockableShop.h"

namespace Velorra {

// The body shop: its items' pictures go on the hero's body.
class VLRBodyShop : public UnlockableShop {
 public:
  static constexpr bool kHasMoneyIncrease = true;
  const char* selectionKey() const override { return "PlayerBodyIndex"; }
  const char* listName() const override { return "playerFaceBalls"; }
  // A body choice puts its own hands on the hero until a hand is chosen again.
  void onChosen() override;

  static void describe(engine::TypeInfo<VLRBodyShop>& t);

 protected:
  void fillButton(const Types::Unlockable& item, engine::SceneObject& button) const override;
  std::vector<const char*> purchasedChildren() const override { return {"BodyIcon", "HandrIcon", "HandlIcon"}; }
};

}  // namespace Velorra

/*
 * Fills a hat item's button with its picture and a price, which goes blank once lockState is
 * nonzero.
 */
#include "game/shop/VLRHatShop.h"

#include <string>

namespace Velorra {

void VLRHatShop::fillButton(const Types::Unlockable& item, engine::SceneObject& button) const {
  showIcon(button, "HatIcon", item.icon);
  showText(button, "Text", item.lockState != 0 ? std::string() : priceText(item.price));
}

void VLRHatShop::describe(engine::TypeInfo<VLRHatShop>& t) {
  t.name("VLRHatShop", "Velorra");
  describeShop(t, "playerHats", "index");
}

}  // namespace Velorra

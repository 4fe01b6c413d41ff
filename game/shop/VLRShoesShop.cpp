/*
 * Fills a shoes item's button with its picture and a price, which goes blank once lockState is
 * nonzero.
 */
#include "game/shop/VLRShoesShop.h"

#include <string>

namespace Velorra {

void VLRShoesShop::fillButton(const Types::Unlockable& item, engine::SceneObject& button) const {
  showIcon(button, "ShoesIcon", item.icon);
  showText(button, "Text", item.lockState != 0 ? std::string() : priceText(item.price));
}

void VLRShoesShop::describe(engine::TypeInfo<VLRShoesShop>& t) {
  t.name("VLRShoesShop", "Velorra");
  describeShop(t, "playerShoes", "index");
}

}  // namespace Velorra

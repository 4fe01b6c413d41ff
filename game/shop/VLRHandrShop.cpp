/*
 * Fills a right hand item's button, with a price only while lockState is 0.
 */
#include "game/shop/VLRHandrShop.h"

#include <string>

namespace Velorra {

void VLRHandrShop::fillButton(const Types::Unlockable& item, engine::SceneObject& button) const {
  showIcon(button, "HandrIcon", item.icon);
  if (item.lockState != 0) {
    button.require("BodyText").setActive(true);
    showText(button, "BodyText", std::string());
  } else {
    // A hand still for sale has its picture switched on here, beside the price.
    button.require("HandrIcon").setActive(true);
    showText(button, "BodyText", priceText(item.price));
  }
}

void VLRHandrShop::describe(engine::TypeInfo<VLRHandrShop>& t) {
  t.name("VLRHandrShop", "Velorra");
  describeShop(t, "playerFaceBalls", "Handrindex");
}

}  // namespace Velorra

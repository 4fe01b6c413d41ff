/*
 * Fills a left hand item's button, with a price only while lockState is 0.
 */
#include "game/shop/VLRHandlShop.h"

#include <string>

namespace Velorra {

void VLRHandlShop::fillButton(const Types::Unlockable& item, engine::SceneObject& button) const {
  showIcon(button, "HandlIcon", item.icon);
  if (item.lockState != 0) {
    // The label is switched on but left blank; this branch does not touch the picture's active
    // state.
    button.require("BodyText").setActive(true);
    showText(button, "BodyText", std::string());
  } else {
    button.require("HandlIcon").setActive(true);
    showText(button, "BodyText", priceText(item.price));
  }
}

void VLRHandlShop::describe(engine::TypeInfo<VLRHandlShop>& t) {
  t.name("VLRHandlShop", "Velorra");
  describeShop(t, "playerFaceBalls", "Handlindex");
}

}  // namespace Velorra

/*
 * Fills a face item's button with its picture and, while lockState is 0, its price.
 */
#include "game/shop/VLRFaceShop.h"

#include <string>

namespace Velorra {

void VLRFaceShop::fillButton(const Types::Unlockable& item, engine::SceneObject& button) const {
  showIcon(button, "FaceIcon", item.icon);
  // Switched on whatever the lockState, so a face shows before it is bought.
  button.require("FaceIcon").setActive(true);
  showText(button, "Text", item.lockState != 0 ? std::string() : priceText(item.price));
}

void VLRFaceShop::describe(engine::TypeInfo<VLRFaceShop>& t) {
  t.name("VLRFaceShop", "Velorra");
  describeShop(t, "playerFaceBalls", "Faceindex");
}

}  // namespace Velorra

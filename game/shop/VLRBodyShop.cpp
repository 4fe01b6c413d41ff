/*
 * Shows a body item as three pictures, the body and its two hands, with a price until lockState is
 * nonzero.
 */
#include "game/shop/VLRBodyShop.h"

#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace Velorra {

void VLRBodyShop::fillButton(const Types::Unlockable& item, engine::SceneObject& button) const {
  showIcon(button, "BodyIcon", item.icon);
  showIcon(button, "HandrIcon", item.iconhandr);
  showIcon(button, "HandlIcon", item.iconhandl);
  showText(button, "Text", item.lockState != 0 ? std::string() : priceText(item.price));
}

// VLRPlayerBody takes a missing hand key to mean the body's own hand, so both keys go before
// choose() dresses the hero.
void VLRBodyShop::onChosen() {
  auto& prefs = world().require<engine::PreferenceStore>();
  prefs.deleteKey("PlayerHandlIndex");
  prefs.deleteKey("PlayerHandrIndex");
}

void VLRBodyShop::describe(engine::TypeInfo<VLRBodyShop>& t) {
  t.name("VLRBodyShop", "Velorra");
  describeShop(t, "playerFaceBalls", "Bodyindex");
}

}  // namespace Velorra

/*
 * Dresses the hero's body and hands from the stored choices, letting each hand shop override the
 * body item's own hand.
 */
#include "game/shop/VLRPlayerBody.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/shop/VLRHandlShop.h"
#include "game/shop/VLRHandrShop.h"

namespace Velorra {

void VLRPlayerBody::dress() {
  // The shop is looked up once and remembered; while none is found, each call looks again and
  // leaves the sprites alone.
  if (!shopObject.get()) shopObject.reset(world().findComponent<VLRBodyShop>());
  if (!shopObject.get()) return;
  const Types::Unlockable* item = shopObject->chosenItem();
  if (!item) return;
  wear(*BodyObject, item->icon);
  // A hand chosen in its own shop after the body wins over the body's hands.
  auto& prefs = world().require<engine::PreferenceStore>();
  const Types::Unlockable* right = nullptr;
  const Types::Unlockable* left = nullptr;
  // The key is tested first because chosenItem() falls back to the first item: without a stored
  // choice the hero would get that shop's first hand instead of the body's.
  if (prefs.hasKey("PlayerHandrIndex"))
    if (auto* shop = world().findComponent<VLRHandrShop>()) right = shop->chosenItem();
  if (prefs.hasKey("PlayerHandlIndex"))
    if (auto* shop = world().findComponent<VLRHandlShop>()) left = shop->chosenItem();
  // Each hand is settled by itself, so a chosen right hand can go with the body's left.
  wear(*HandrObject, right ? right->icon : item->iconhandr);
  wear(*HandlObject, left ? left->icon : item->iconhandl);
}

void VLRPlayerBody::describe(engine::TypeInfo<VLRPlayerBody>& t) {
  t.name("VLRPlayerBody", "Velorra")
      .state("shopObject", &VLRPlayerBody::shopObject)
      .field("BodyObject", &VLRPlayerBody::BodyObject)
      .field("HandrObject", &VLRPlayerBody::HandrObject)
      .field("HandlObject", &VLRPlayerBody::HandlObject);
}

}  // namespace Velorra

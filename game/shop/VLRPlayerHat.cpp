/*
 * Dresses the hero with the hat chosen in the hat shop.
 */
#include "game/shop/VLRPlayerHat.h"

#include "engine/core/World.h"

namespace Velorra {

void VLRPlayerHat::dress() {
  // A remembered shop spares the search; without a shop or items the hat sprite is left unchanged.
  if (!shopObject.get()) shopObject.reset(world().findComponent<VLRHatShop>());
  if (!shopObject.get()) return;
  const Types::Unlockable* item = shopObject->chosenItem();
  if (!item) return;
  wear(*HatObject, item->icon);
}

void VLRPlayerHat::describe(engine::TypeInfo<VLRPlayerHat>& t) {
  t.name("VLRPlayerHat", "Velorra")
      .state("shopObject", &VLRPlayerHat::shopObject)
      .field("HatObject", &VLRPlayerHat::HatObject);
}

}  // namespace Velorra

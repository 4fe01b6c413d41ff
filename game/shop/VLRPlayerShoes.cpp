/*
 * Dresses both of the hero's feet from the one item chosen in the shoes shop.
 */
#include "game/shop/VLRPlayerShoes.h"

#include "engine/core/World.h"

namespace Velorra {

void VLRPlayerShoes::dress() {
  // The search repeats on later calls until a shop turns up; until then, or with an empty list,
  // both shoes keep their sprites.
  if (!ShoeseshopObject.get()) ShoeseshopObject.reset(world().findComponent<VLRShoesShop>());
  if (!ShoeseshopObject.get()) return;
  const Types::Unlockable* item = ShoeseshopObject->chosenItem();
  if (!item) return;
  wear(*ShoesRObject, item->icon);
  wear(*ShoesLObject, item->icon);
}

void VLRPlayerShoes::describe(engine::TypeInfo<VLRPlayerShoes>& t) {
  t.name("VLRPlayerShoes", "Velorra")
      .state("ShoeseshopObject", &VLRPlayerShoes::ShoeseshopObject)
      .field("ShoesRObject", &VLRPlayerShoes::ShoesRObject)
      .field("ShoesLObject", &VLRPlayerShoes::ShoesLObject);
}

}  // namespace Velorra

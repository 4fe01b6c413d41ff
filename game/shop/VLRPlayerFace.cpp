/*
 * Dresses the hero's face with the item chosen in the face shop.
 */
#include "game/shop/VLRPlayerFace.h"

#include "engine/core/World.h"

namespace Velorra {

void VLRPlayerFace::dress() {
  // Searched for only while no shop is remembered; with no shop or an empty list the sprite stays
  // as it is.
  if (!shopObject.get()) shopObject.reset(world().findComponent<VLRFaceShop>());
  if (!shopObject.get()) return;
  const Types::Unlockable* item = shopObject->chosenItem();
  if (!item) return;
  wear(*coloredFaceObject, item->icon);
}

void VLRPlayerFace::describe(engine::TypeInfo<VLRPlayerFace>& t) {
  t.name("VLRPlayerFace", "Velorra")
      .state("shopObject", &VLRPlayerFace::shopObject)
      .field("coloredFaceObject", &VLRPlayerFace::coloredFaceObject);
}

}  // namespace Velorra

/*
 * Restores normal time speed, then leaves the shop for the game scene.
 */
#include "game/shop/ShopUi.h"

#include "engine/core/World.h"

void ShopUi::ConfirmButton() {
  time().timeScale = 1.f;
  world().loadScene("Game");
}

void ShopUi::describe(engine::TypeInfo<ShopUi>& t) { t.name("ShopUi").op("ConfirmButton", &ShopUi::ConfirmButton); }

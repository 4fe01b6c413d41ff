/*
 * Sets the time scale to 1, then loads the scene named "Game".
 */
#include "game/shop/MainMenux.h"

#include "engine/core/World.h"

void MainMenux::PlayGame() {
  time().timeScale = 1.f;
  world().loadScene("Game");
}

void MainMenux::describe(engine::TypeInfo<MainMenux>& t) { t.name("MainMenux").op("PlayGame", &MainMenux::PlayGame); }

#pragma once
#include "../GameFixture.h"

#include "game/player/LayBombs.h"
#include "game/player/PlayerHealth.h"

// A world with a floating hero (health, bombs, the health bar) and a floor tagged "ground".
class PickupFixture : public GameFixture {
 protected:
  PickupFixture() {
    engine::SceneObject* bar = world.createObject("HealthBar");
    healthBar = bar->addComponent<engine::SpriteRenderer>();
    bombHUD = world.createObject("BombHUD");
    bombHUD->setActive(false);
  }
  // The hero at (x, y), not falling, with `startHealth`.
  engine::SceneObject* heroWithHealth(float x, float y, float startHealth) {
    engine::SceneObject* h = hero(x, y, 0.f);
    h->addComponent<PlayerHealth>()->health = startHealth;
    auto* lay = h->addComponent<LayBombs>();
    lay->bombHUD.reset(bombHUD);
    return on(h);
  }
  engine::SceneObject* floor() { return block("Floor", "Ground", 0.f, 0.f, 60.f, "ground"); }
  // Objects of this name still in play.
  std::vector<engine::SceneObject*> named(const std::string& name) {
    std::vector<engine::SceneObject*> out;
    world.forEachObject([&](engine::SceneObject& o) {
      if (o.name == name && !o.isDestroyPending()) out.push_back(&o);
    });
    return out;
  }

  engine::SpriteRenderer* healthBar = nullptr;
  engine::SceneObject* bombHUD = nullptr;
};

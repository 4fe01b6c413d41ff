#include "game/player/RocketWater.h"

#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/player/Burst.h"

void RocketWater::onTriggerEnter(const engine::Contact2D& contact) {
  if (contact.otherTag == "Enemy") {
    // An enemy without `Enemy` (moved by its animation) takes hits through its own content.
    if (Enemy* enemy = contact.otherObject->getComponent<Enemy>()) enemy->Hurt();
    OnExplode();
  } else if (contact.otherTag != "Player") {
    OnExplode();
    world().destroy(&object());
  }
}

void RocketWater::OnExplode() { Burst::spawn(*this, explosion); }

void RocketWater::describe(engine::TypeInfo<RocketWater>& t) {
  t.name("RocketWater").field("explosion", &RocketWater::explosion);
}

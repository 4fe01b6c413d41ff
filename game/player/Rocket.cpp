#include "game/player/Rocket.h"

#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/player/Burst.h"

void Rocket::onTriggerEnter(const engine::Contact2D& contact) {
  if (contact.otherTag == "Enemy") {
    // An enemy without `Enemy` (moved by its animation) takes hits through its own content.
    if (Enemy* enemy = contact.otherObject->getComponent<Enemy>()) enemy->Hurt();
    OnExplode();
    world().destroy(&object());
  } else if (contact.otherTag != "Player") {
    OnExplode();
    world().destroy(&object());
  }
}

void Rocket::OnExplode() { Burst::spawn(*this, explosion); }

void Rocket::describe(engine::TypeInfo<Rocket>& t) { t.name("Rocket").field("explosion", &Rocket::explosion); }

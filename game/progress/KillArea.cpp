#include "game/progress/KillArea.h"

#include "engine/core/World.h"
#include "game/camera_fx/CameraFollow.h"

void KillArea::onTriggerEnter(const engine::Contact2D& contact) {
  engine::SceneObject* other = contact.otherObject;
  // Several colliders of one object may enter in the same step: it is removed once.
  if (other->isDestroyPending()) return;
  if (other->tag != "Player") {
    world().destroy(other);
    return;
  }
  world().sendMessage(world().requireWithTag("GameController"), "GameOver", 0.5f);
  world().requireWithTag("MainCamera").requireComponent<CameraFollow>().setEnabled(false);
  if (engine::SceneObject* bar = world().findWithTag("HealthBar"); bar && bar->activeSelf()) bar->setActive(false);
  world().destroy(other);
}

void KillArea::describe(engine::TypeInfo<KillArea>& t) { t.name("KillArea"); }

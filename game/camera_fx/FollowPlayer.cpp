#include "game/camera_fx/FollowPlayer.h"

#include "engine/core/World.h"

void FollowPlayer::onCreate() { player.reset(world().findWithTag("Player")); }

void FollowPlayer::onFrame() {
  // Once the hero is gone the object stays where it is.
  if (engine::SceneObject* hero = player.get()) object().setPosition(hero->position() + offset);
}

void FollowPlayer::describe(engine::TypeInfo<FollowPlayer>& t) {
  t.name("FollowPlayer").field("offset", &FollowPlayer::offset);
}

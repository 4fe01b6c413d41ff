/*
 * Keeps spawned bullets for reuse. Activation spawns, names and configures them, GetPooledObject
 * hands out the first inactive one, and deactivation retires them all. Being active is the only
 * mark of a bullet in use, so a caller must activate the one it gets before asking for another.
 */
#include "game/player/BulletPooler.h"

#include <algorithm>

#include "engine/core/World.h"

void BulletPooler::onActivate() {
  BulletsPool.clear();
  // A negative PoolSize becomes 0, which keeps the cast below valid; 5000 becomes 4096.
  const int size = std::clamp(PoolSize, 0, kLargestPool);
  BulletsPool.reserve(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    engine::SceneObject* bullet = world().spawn(BulletInUse);
    // A failed spawn ends the build, and the bullets made so far stay usable.
    if (!bullet) return;
    bullet->name = BulletsName + std::to_string(i);
    if (bullet->childCount() > 0) bullet->child(0)->setEulerAngles(BulletsRotFix);
    if (moverSettings) {
      auto* mover = bullet->getComponent<ProjectileMover>();
      if (!mover) mover = bullet->addComponent<ProjectileMover>();
      mover->apply(*moverSettings);
    }
    bullet->setActive(false);
    BulletsPool.emplace_back(bullet);
  }
}

void BulletPooler::onDeactivate() {
  // The pool's own list, whatever PoolSize says now.
  for (const engine::Ref<engine::SceneObject>& entry : BulletsPool) {
    engine::SceneObject* bullet = entry.get();
    if (!bullet || bullet->isDestroyPending()) continue;
    if (bullet->activeInHierarchy()) {
      // A flying bullet is only marked and left to its mover. Idle bullets, and flying ones
      // without a mover, are destroyed here.
      if (auto* mover = bullet->getComponent<ProjectileMover>()) {
        mover->MarkForDistroy = true;
        continue;
      }
    }
    world().destroy(bullet);
  }
}

engine::SceneObject* BulletPooler::GetPooledObject() {
  for (const engine::Ref<engine::SceneObject>& entry : BulletsPool)
    if (engine::SceneObject* b = entry.get(); b && !b->isDestroyPending() && !b->activeInHierarchy()) return b;
  return nullptr;
}

void BulletPooler::describe(engine::TypeInfo<BulletPooler>& t) {
  t.name("BulletPooler")
      .field("BulletInUse", &BulletPooler::BulletInUse)
      .field("PoolSize", &BulletPooler::PoolSize)
      .field("BulletsName", &BulletPooler::BulletsName)
      .field("BulletsRotFix", &BulletPooler::BulletsRotFix)
      .state("BulletsPool", &BulletPooler::BulletsPool);
}

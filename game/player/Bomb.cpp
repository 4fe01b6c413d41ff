/*
 * Carries a laid bomb from fuse to blast. Creation looks up the scene's explosion particles and
 * the hero's LayBombs by tag, the first frame starts the fuse, and the fuse ends in Explode. The
 * blast releases the hero's lock, hits the enemies, shows the effects and finally destroys the
 * bomb's own object.
 */
#include "game/player/Bomb.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/enemies/Enemy.h"

Bomb::Bomb() {
  layBombs.setLabel("layBombs");
  explosionFX.setLabel("explosionFX");
}

void Bomb::onCreate() {
  explosionFX.reset(engine::firstComponentOf<engine::ParticleSystem>(world().findWithTag("ExplosionFX")));
  layBombs.reset(engine::firstComponentOf<LayBombs>(world().findWithTag("Player")));
}

void Bomb::onFirstFrame() {
  if (!object().parent()) startRoutine(fuse());
}

engine::Routine Bomb::fuse() {
  co_await engine::waitSeconds(fuseTime);
  Explode();
}

void Bomb::Explode() {
  // Without a hero there is no lock to clear.
  if (LayBombs* lay = layBombs.get()) lay->bombLaid = false;
  const glm::vec2 at(object().position());
  const int enemies = world().project.layerIndex("Enemies");
  // A missing "Enemies" layer gives a negative index, which must not be used as a shift count. The
  // effects below still play.
  if (enemies >= 0) {
    auto& physics = world().require<engine::PhysicsWorld2D>();
    for (engine::Collider2D* c : physics.overlapCircleAll(at, bombRadius, 1u << enemies)) {
      engine::SceneObject& hit = c->object();
      auto* rb = hit.getComponent<engine::Rigidbody2D>();
      if (!rb || hit.tag != "Enemy") continue;
      if (auto* enemy = hit.getComponent<Enemy>()) enemy->HP = 0;
      glm::vec2 away = glm::vec2(hit.position()) - at;
      // An enemy right on the bomb goes straight up rather than nowhere.
      float length = glm::length(away);
      // Dividing by the length makes the push equally strong at any distance: away (3, 4) has
      // length 5, giving (0.6, 0.8), and a bombForce of 100 pushes with (60, 80).
      glm::vec2 direction = length > 0.f ? away / length : glm::vec2(0.f, 1.f);
      rb->addForce(direction * bombForce);
    }
  }
  if (engine::ParticleSystem* fx = explosionFX.get()) {
    // This particle system belongs to the scene and is not spawned per bomb, so it has to be moved
    // to the blast before it plays.
    fx->object().setPosition(object().position());
    fx->Play();
  }
  if (!explosion.empty()) world().spawn(explosion, object().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
  world().destroy(&object());
}

void Bomb::describe(engine::TypeInfo<Bomb>& t) {
  t.name("Bomb")
      .field("bombRadius", &Bomb::bombRadius, 0.f, 1e5f)
      .field("bombForce", &Bomb::bombForce, -1e8f, 1e8f)
      .field("fuseTime", &Bomb::fuseTime, 0.f, 1e6f)
      .field("explosion", &Bomb::explosion)
      .op("Explode", &Bomb::Explode);
}

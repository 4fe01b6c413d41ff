#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/enemies/SpawnerParts.h"

// What the timed enemy spawners (SpawnerD, SpawnerDRandomX, SpawnerDTrandom, SpawnerXTDrandom)
// share: from its first frame it calls "Spawn" after `spawnDelay` seconds, then every `spawnTime`
// seconds; each call places a template picked from `enemies` and starts the spawner's effects.
// Not a component type of its own: each type names itself and adds its own fields.
class TimedSpawner : public engine::Component {
 public:
  // Seconds between two spawns.
  float spawnTime;
  // Seconds from the first frame to the first spawn.
  float spawnDelay;
  std::vector<engine::TemplateRef> enemies;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Scheduled by name.
  void Spawn();

 protected:
  TimedSpawner(float spawnTime, float spawnDelay) : spawnTime(spawnTime), spawnDelay(spawnDelay) {}
  // Where the next copy appears, asked before the template is picked: the spawner's own place.
  virtual glm::vec3 spawnPosition();

  // The shared fields and "Spawn"; with `scheduleRules`, the rules on spawnTime (more than 0) and
  // spawnDelay (0 or more) that a schedule given by content follows.
  template <class T>
  static void describeTimed(engine::TypeInfo<T>& t, bool scheduleRules) {
    t.field("spawnTime", &T::spawnTime).field("spawnDelay", &T::spawnDelay).field("enemies", &T::enemies);
    if (scheduleRules)
      t.rule("spawnTime", [](const T& c) {
         return SpawnerParts::positive(c.spawnTime);
       }).rule("spawnDelay", [](const T& c) { return SpawnerParts::notNegative(c.spawnDelay); });
    t.op("Spawn", &T::Spawn);
  }
};

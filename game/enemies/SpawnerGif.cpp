/*
 * A repeating call by name drops a random gift, and each gift gets its own delayed removal at the
 * moment it is made.
 */
#include "game/enemies/SpawnerGif.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/SpawnerParts.h"

// This string must match the operation name registered in describe.
void SpawnerGif::onFirstFrame() { invokeRepeating("GiffSpawn", spawnDelay, spawnTime); }

// An empty pick spawns nothing and so schedules no removal. With the default timing, gifts appear
// at 3 and 8 s and the first goes at 9 s, so two can be present for a second.
void SpawnerGif::GiffSpawn() {
  if (engine::SceneObject* gift = SpawnerParts::spawn(*this, SpawnerParts::pick(random(), GifObeject),
                                                      object().position(), object().rotation()))
    world().destroy(gift, kGiftLifetime);
}

void SpawnerGif::onCheck(engine::ContentCheck& check) const {
  SpawnerParts::warnIfNothingToSpawn(check, *this, "GifObeject", GifObeject);
}

void SpawnerGif::describe(engine::TypeInfo<SpawnerGif>& t) {
  t.name("SpawnerGif")
      .field("spawnTime", &SpawnerGif::spawnTime)
      .field("spawnDelay", &SpawnerGif::spawnDelay)
      .field("GifObeject", &SpawnerGif::GifObeject)
      .rule("spawnTime", [](const SpawnerGif& c) { return SpawnerParts::positive(c.spawnTime); })
      .rule("spawnDelay", [](const SpawnerGif& c) { return SpawnerParts::notNegative(c.spawnDelay); })
      .op("GiffSpawn", &SpawnerGif::GiffSpawn);
}

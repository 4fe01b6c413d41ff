#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// Drops a gift picked from `GifObeject` at its own place on SpawnerD's schedule (the call is
// "GiffSpawn"); each gift is removed 6 seconds after it was made unless picked up before.
class SpawnerGif : public engine::Component {
 public:
  float spawnTime = 5.f;
  float spawnDelay = 3.f;
  std::vector<engine::TemplateRef> GifObeject;

  // Seconds a dropped gift stays.
  static constexpr float kGiftLifetime = 6.f;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Scheduled by name.
  void GiffSpawn();

  static void describe(engine::TypeInfo<SpawnerGif>& t);
};

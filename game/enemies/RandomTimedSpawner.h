#pragma once
#include "engine/core/TypeInfo.h"
#include "game/enemies/SpawnerParts.h"
#include "game/enemies/TimedSpawner.h"

// A TimedSpawner whose interval is drawn from [MinTime, MaxTime] and first delay from
// [MinDelay, MaxDelay] once, on its first frame (content values of spawnTime and spawnDelay are
// replaced); later spawns keep that interval. Shared by SpawnerDTrandom and SpawnerXTDrandom.
class RandomTimedSpawner : public TimedSpawner {
 public:
  // Interval range, seconds (MinTime more than 0).
  float MaxTime = 0.f;
  float MinTime = 0.f;
  // First-delay range, seconds (MinDelay 0 or more).
  float MaxDelay = 0.f;
  float MinDelay = 0.f;

  void onFirstFrame() override;

 protected:
  RandomTimedSpawner() : TimedSpawner(0.f, 0.f) {}

  // TimedSpawner's fields and "Spawn", then the ranges and their rules.
  template <class T>
  static void describeRandomTimed(engine::TypeInfo<T>& t) {
    describeTimed(t, false);
    t.field("MaxTime", &T::MaxTime)
        .field("MinTime", &T::MinTime)
        .field("MaxDelay", &T::MaxDelay)
        .field("MinDelay", &T::MinDelay)
        .rule("MinTime", [](const T& c) { return SpawnerParts::positive(c.MinTime); })
        .rule("MinTime", [](const T& c) { return SpawnerParts::notAbove(c.MinTime, c.MaxTime, "MaxTime"); })
        .rule("MinDelay", [](const T& c) { return SpawnerParts::notNegative(c.MinDelay); })
        .rule("MinDelay", [](const T& c) { return SpawnerParts::notAbove(c.MinDelay, c.MaxDelay, "MaxDelay"); });
  }
};

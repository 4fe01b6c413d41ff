/*
 * Draws both timings before the base first-frame step runs with them.
 */
#include "game/enemies/RandomTimedSpawner.h"

#include "engine/core/Random.h"

void RandomTimedSpawner::onFirstFrame() {
  spawnTime = random().range(MinTime, MaxTime);
  spawnDelay = random().range(MinDelay, MaxDelay);
  TimedSpawner::onFirstFrame();
}

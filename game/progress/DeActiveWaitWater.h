/*
 * Leaves all timing to UpgradedLifetime and supplies just "WaterLevel", a false flag and its type
 * name.
 */
#pragma once
#include "game/progress/UpgradedLifetime.h"

// The water weapon's timer ("WaterLevel").
class DeActiveWaitWater : public UpgradedLifetime {
 public:
  DeActiveWaitWater() : UpgradedLifetime("WaterLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitWater>& t) { describeTimer(t, "DeActiveWaitWater"); }
};

#pragma once
#include "game/progress/WeaponTimer.h"

// The water weapon's timer ("WaterLevel").
class DeActiveWaitWater : public WeaponTimer {
 public:
  DeActiveWaitWater() : WeaponTimer("WaterLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitWater>& t) { describeTimer(t, "DeActiveWaitWater"); }
};

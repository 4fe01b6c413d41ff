#pragma once
#include "game/progress/SupportWeaponTimer.h"

// The water weapon's timer ("WaterLevel").
class DeActiveWaitWater : public SupportWeaponTimer {
 public:
  DeActiveWaitWater() : SupportWeaponTimer("WaterLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitWater>& t) { describeTimer(t, "DeActiveWaitWater"); }
};

#pragma once
#include "game/progress/DeActiveWait.h"

// The water weapon's timer ("WaterLevel").
class DeActiveWaitWater : public DeActiveWait {
 public:
  DeActiveWaitWater() : DeActiveWait("WaterLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitWater>& t) { describeTimer(t, "DeActiveWaitWater"); }
};

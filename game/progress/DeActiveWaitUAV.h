#pragma once
#include "game/progress/WeaponTimer.h"

// The UAV's timer ("UAVLevel").
class DeActiveWaitUAV : public WeaponTimer {
 public:
  DeActiveWaitUAV() : WeaponTimer("UAVLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitUAV>& t) { describeTimer(t, "DeActiveWaitUAV"); }
};

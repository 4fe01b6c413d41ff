#pragma once
#include "game/progress/SupportWeaponTimer.h"

// The UAV's timer ("UAVLevel").
class DeActiveWaitUAV : public SupportWeaponTimer {
 public:
  DeActiveWaitUAV() : SupportWeaponTimer("UAVLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitUAV>& t) { describeTimer(t, "DeActiveWaitUAV"); }
};

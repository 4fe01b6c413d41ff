#pragma once
#include "game/progress/SupportWeaponTimer.h"

// The space weapon's timer ("spaceLevel").
class DeActiveWaitSpace : public SupportWeaponTimer {
 public:
  DeActiveWaitSpace() : SupportWeaponTimer("spaceLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitSpace>& t) { describeTimer(t, "DeActiveWaitSpace"); }
};

#pragma once
#include "game/progress/WeaponTimer.h"

// The space weapon's timer ("spaceLevel").
class DeActiveWaitSpace : public WeaponTimer {
 public:
  DeActiveWaitSpace() : WeaponTimer("spaceLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitSpace>& t) { describeTimer(t, "DeActiveWaitSpace"); }
};

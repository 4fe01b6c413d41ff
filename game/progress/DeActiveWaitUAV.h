/*
 * A thin variant of UpgradedLifetime that supplies only "UAVLevel", a false flag and its type
 * name.
 */
#pragma once
#include "game/progress/UpgradedLifetime.h"

// The UAV's timer ("UAVLevel").
class DeActiveWaitUAV : public UpgradedLifetime {
 public:
  DeActiveWaitUAV() : UpgradedLifetime("UAVLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitUAV>& t) { describeTimer(t, "DeActiveWaitUAV"); }
};

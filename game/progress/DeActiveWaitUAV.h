#pragma once
#include "game/progress/DeActiveWait.h"

// The UAV's timer ("UAVLevel").
class DeActiveWaitUAV : public DeActiveWait {
 public:
  DeActiveWaitUAV() : DeActiveWait("UAVLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitUAV>& t) { describeTimer(t, "DeActiveWaitUAV"); }
};

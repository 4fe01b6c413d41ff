#pragma once
#include "game/progress/DeActiveWait.h"

// The space weapon's timer ("spaceLevel").
class DeActiveWaitSpace : public DeActiveWait {
 public:
  DeActiveWaitSpace() : DeActiveWait("spaceLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitSpace>& t) { describeTimer(t, "DeActiveWaitSpace"); }
};

/*
 * Sets up the shared UpgradedLifetime timer with "spaceLevel" and a false flag, adding no
 * behaviour.
 */
#pragma once
#include "game/progress/UpgradedLifetime.h"

// The space weapon's timer ("spaceLevel").
class DeActiveWaitSpace : public UpgradedLifetime {
 public:
  DeActiveWaitSpace() : UpgradedLifetime("spaceLevel", false) {}
  static void describe(engine::TypeInfo<DeActiveWaitSpace>& t) { describeTimer(t, "DeActiveWaitSpace"); }
};

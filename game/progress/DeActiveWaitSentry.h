#pragma once
#include "game/progress/WeaponTimer.h"

// The sentry's timer ("SentryLevel"); it writes its time to the log once per activation.
class DeActiveWaitSentry : public WeaponTimer {
 public:
  DeActiveWaitSentry() : WeaponTimer("SentryLevel", true) {}
  static void describe(engine::TypeInfo<DeActiveWaitSentry>& t) { describeTimer(t, "DeActiveWaitSentry"); }
};

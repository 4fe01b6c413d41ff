#pragma once
#include "game/progress/SupportWeaponTimer.h"

// The sentry's timer ("SentryLevel"); it writes its time to the log once per activation.
class DeActiveWaitSentry : public SupportWeaponTimer {
 public:
  DeActiveWaitSentry() : SupportWeaponTimer("SentryLevel", true) {}
  static void describe(engine::TypeInfo<DeActiveWaitSentry>& t) { describeTimer(t, "DeActiveWaitSentry"); }
};

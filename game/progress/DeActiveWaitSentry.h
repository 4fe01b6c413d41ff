#pragma once
#include "game/progress/UpgradedLifetime.h"

// The sentry's timer ("SentryLevel"); it writes its time to the log once per activation.
class DeActiveWaitSentry : public UpgradedLifetime {
 public:
  DeActiveWaitSentry() : UpgradedLifetime("SentryLevel", true) {}
  static void describe(engine::TypeInfo<DeActiveWaitSentry>& t) { describeTimer(t, "DeActiveWaitSentry"); }
};

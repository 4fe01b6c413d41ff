#pragma once
#include "game/progress/DeActiveWait.h"

// The sentry's timer ("SentryLevel"); it writes its time to the log once per activation.
class DeActiveWaitSentry : public DeActiveWait {
 public:
  DeActiveWaitSentry() : DeActiveWait("SentryLevel", true) {}
  static void describe(engine::TypeInfo<DeActiveWaitSentry>& t) { describeTimer(t, "DeActiveWaitSentry"); }
};

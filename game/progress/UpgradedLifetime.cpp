#include "game/progress/UpgradedLifetime.h"

#include <cstdint>
#include <sstream>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void UpgradedLifetime::onActivate() { hasDeadline_ = false; }

void UpgradedLifetime::onFirstFrame() {
  const int64_t steps = world().require<engine::PreferenceStore>().getInt(key_, 0);
  DeActivetime += static_cast<float>(6 * steps);
}

void UpgradedLifetime::onFrame() {
  const double now = time().time;
  // As with a wait, a deadline set in a frame falls due in a later frame at the earliest.
  if (hasDeadline_ && now >= deadline_) {
    object().setActive(false);
    return;
  }
  const double candidate = now + static_cast<double>(DeActivetime);
  if (hasDeadline_ && candidate >= deadline_) return;
  if (logsTime_ && !hasDeadline_) {
    std::ostringstream line;
    line << DeActivetime;
    log().add(engine::Log::Severity::Info, line.str(), object().path(), typeName());
  }
  hasDeadline_ = true;
  deadline_ = candidate;
}

#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// The lifetime timer of a support weapon: each activation switches its object off DeActivetime
// seconds of game time after the activation's first frame. On its first frame DeActivetime grows
// by 6 s per upgrade step bought for the weapon (stored under the member's key), once per life.
// One deadline per activation; a DeActivetime lowered meanwhile brings it forward.
class UpgradedLifetime : public engine::Component {
 public:
  // Seconds the object stays on.
  float DeActivetime = 0.f;

  void onActivate() override;
  void onFirstFrame() override;
  void onFrame() override;

  // The stored key of the weapon's bought upgrade steps.
  const std::string& upgradeKey() const { return key_; }

 protected:
  UpgradedLifetime(std::string key, bool logsTime) : key_(std::move(key)), logsTime_(logsTime) {}
  template <class T>
  static void describeTimer(engine::TypeInfo<T>& t, const char* name) {
    t.name(name).field("DeActivetime", &UpgradedLifetime::DeActivetime, -1e9f, 1e9f);
  }

 private:
  std::string key_;
  bool logsTime_;
  bool hasDeadline_ = false;
  double deadline_ = 0.0;
};

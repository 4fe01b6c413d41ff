#pragma once
#include <map>
#include <string>

#include "engine/anim/AnimatorControllerRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

struct AnimatorController;
class AnimationClip;

// Drives an object's animation from named parameters (float, int, bool and trigger) through an
// animator controller: every frame it takes the first transition whose conditions hold
// (any-state transitions first), then plays the current state's clip on game time, looping,
// and calls the clip's events by name on this object. A trigger stays set until a transition
// consumes it or resetTrigger clears it. Without a controller it only keeps parameters.
class Animator : public Component {
 public:
  // Name of the animator controller content file.
  AnimatorControllerRef controller;

  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value) { ints_[name] = value; }
  int getInteger(const std::string& name) const;
  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name) {
    triggers_[name] = true;
    ++triggerCounts_[name];
  }
  void resetTrigger(const std::string& name) { triggers_[name] = false; }
  bool isTriggerSet(const std::string& name) const;
  // How often a trigger was set since creation (tests and dumps).
  int triggerCount(const std::string& name) const;

  // The current state's name (empty without a controller) and its seconds of play.
  const std::string& currentState() const { return state_; }
  float stateTime() const { return stateTime_; }
  // Time in the state as a multiple of its clip length.
  float normalizedTime() const;
  // Jumps to a state now; false when the controller has none of that name.
  bool play(const std::string& stateName);

  void onFrame() override;
  void dumpExtra(nlohmann::json& out) const override;
  static void describe(TypeInfo<Animator>& t);

 protected:
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
  std::map<std::string, int> triggerCounts_;

 private:
  bool loadController();
  void enter(const std::string& stateName);
  bool takeTransition();

  const AnimatorController* controller_ = nullptr;
  bool controllerTried_ = false;
  std::string state_;
  const AnimationClip* clip_ = nullptr;
  float stateTime_ = 0.f;
  bool fresh_ = false;
};

}  // namespace engine

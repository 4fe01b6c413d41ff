#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Drives an object's animation from named parameters (float, int, bool and trigger). A trigger
// stays set until a transition consumes it or resetTrigger clears it.
class Animator : public Component {
 public:
  // Name of the animator controller content file.
  std::string controller;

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

  void dumpExtra(nlohmann::json& out) const override;
  static void describe(TypeInfo<Animator>& t);

 protected:
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
  std::map<std::string, int> triggerCounts_;
};

}  // namespace engine

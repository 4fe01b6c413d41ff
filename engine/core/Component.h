#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Contact.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Value.h"

namespace engine {

class SceneObject;
class TypeInfoBase;
class World;
struct Time;
class Random;
class Log;
class ContentCheck;

// The base of every component. A type overrides the lifecycle calls it needs; the world calls
// the per-frame ones only for types that override them. Each concrete type has
// `static void describe(TypeInfo<T>&)`.
class Component {
 public:
  Component() : life_(std::make_shared<char>(0)) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Called once, when the object is first active (after all fields of the file are set).
  virtual void onCreate() {}
  // Called each time the component becomes active and enabled.
  virtual void onActivate() {}
  // Called once, before the component's first every-frame call.
  virtual void onFirstFrame() {}
  // Called every frame while active and enabled.
  virtual void onFrame() {}
  // Called every fixed physics step while active and enabled.
  virtual void onPhysicsStep() {}
  // Called when the component stops being active and enabled.
  virtual void onDeactivate() {}
  // Called when the component is destroyed (only if onCreate was called).
  virtual void onDestroy() {}
  // 2D trigger entry/exit and solid collision, and 3D contact.
  virtual void onTriggerEnter(const Contact2D&) {}
  virtual void onTriggerExit(const Contact2D&) {}
  virtual void onCollisionEnter(const Contact2D&) {}
  virtual void onContact3D(const Contact3D&) {}
  // The content rules `velorra check` tests on the staged file (see ContentCheck).
  virtual void onCheck(ContentCheck&) const {}
  // Extra state for the state dump (e.g. a label's text).
  virtual void dumpExtra(nlohmann::json&) const {}

  SceneObject& object() const { return *object_; }
  World& world() const;
  const TypeInfoBase& type() const { return *type_; }
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }

  // Starts a routine owned by this component; it runs up to its first wait at once.
  RoutineId startRoutine(Routine routine);
  // Starts the routine-returning operation `op` by name.
  void startRoutine(const std::string& op, const Value& arg = {});
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Calls operation `op` after `delay` seconds, then every `rate` seconds when rate > 0.
  void invoke(const std::string& op, float delay);
  void invokeRepeating(const std::string& op, float delay, float rate);
  void cancelInvoke(const std::string& op = {});
  bool isInvoking(const std::string& op = {}) const;

  // Shorthands for the world's services.
  Time& time() const;
  Random& random() const;
  Log& log() const;

  // The handle's liveness token (Ref).
  std::weak_ptr<const void> lifeToken() const { return life_; }

 private:
  friend class SceneObject;
  friend class World;
  friend class Scheduler;

  SceneObject* object_ = nullptr;
  const TypeInfoBase* type_ = nullptr;
  std::shared_ptr<const void> life_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool active_ = false;  // onActivate called and not yet onDeactivate
  bool destroyed_ = false;
  bool destroyPending_ = false;
  uint32_t phaseIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
  std::vector<uint32_t> routineSlots_;
};

}  // namespace engine

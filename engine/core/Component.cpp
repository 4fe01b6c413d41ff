/*
 * Forwards a component's calls to the world of its object. Routines and delayed calls go to that
 * world's scheduler with the component passed along, while time, random and log are members of the
 * world itself. world() goes through object_, which starts out null, so these calls need the
 * component to be attached to an object first; a constructor is too early.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const { return object_->world(); }
const std::string& Component::typeName() const { return type_->name(); }

void Component::setEnabled(bool enabled) {
  // An unchanged value ends here, so the world hears of real changes only. The flag is stored
  // before the call, so the world finds the new state in the component.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().componentEnabledChanged(*this);
}

// Gives the stored flag, not a fresh test of enabled_ and the object; setEnabled does not touch
// active_ itself.
bool Component::isActiveAndEnabled() const { return active_; }

RoutineId Component::startRoutine(Routine routine) { return world().scheduler().start(*this, std::move(routine)); }

void Component::startRoutine(const std::string& op, const Value& arg) {
  // An unknown name and an operation that returns no routine end the same way: a failure report
  // and no call.
  const OpInfo* info = type_->findOp(op);
  if (!info || !info->returnsRoutine) {
    world().reportFailure(this, "startRoutine", "no routine operation '" + op + "'");
    return;
  }
  world().callOperation(*this, op, arg);
}

void Component::stopRoutine(RoutineId id) { world().scheduler().stop(id); }
void Component::stopAllRoutines() { world().scheduler().stopAll(*this); }

// The rate of 0 makes this a single call.
void Component::invoke(const std::string& op, float delay) { world().scheduler().invoke(*this, op, delay, 0.f); }
void Component::invokeRepeating(const std::string& op, float delay, float rate) {
  world().scheduler().invoke(*this, op, delay, rate);
}
void Component::cancelInvoke(const std::string& op) { world().scheduler().cancelInvoke(*this, op); }
bool Component::isInvoking(const std::string& op) const { return world().scheduler().isInvoking(*this, op); }

Time& Component::time() const { return world().time; }
Random& Component::random() const { return world().random; }
Log& Component::log() const { return world().log; }

}  // namespace engine

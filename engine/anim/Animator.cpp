/*
 * Runs an animator controller on an object: each frame takes at most one transition, moves the
 * state's time on, fires the clip events passed and poses the object. The controller is loaded on
 * first use, by onFrame or by play. Every change of state goes through enter, which resets the
 * time and picks the clip, so the default state, play and transitions all start alike. Transition
 * conditions read the parameter maps, and the map that holds a name decides how it is compared.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Reads without inserting, unlike operator[]. This matters because takeTransition tells a
// parameter's kind by which map contains it. Names never set read as 0 or false.
template <class M>
auto lookup(const M& m, const std::string& k, typename M::mapped_type def) {
  auto it = m.find(k);
  return it == m.end() ? def : it->second;
}
}  // namespace

float Animator::getFloat(const std::string& name) const { return lookup(floats_, name, 0.f); }
int Animator::getInteger(const std::string& name) const { return lookup(ints_, name, 0); }
bool Animator::getBool(const std::string& name) const { return lookup(bools_, name, false); }
bool Animator::isTriggerSet(const std::string& name) const { return lookup(triggers_, name, false); }
int Animator::triggerCount(const std::string& name) const { return lookup(triggerCounts_, name, 0); }

float Animator::normalizedTime() const {
  // With no clip or a zero length, infinity lets every exit time count as reached. Otherwise the
  // value passes 1 after the first run: 1.5 seconds into a 0.5 second clip is 3.
  if (!clip_ || clip_->length <= 0.f) return std::numeric_limits<float>::infinity();
  return stateTime_ / clip_->length;
}

bool Animator::loadController() {
  if (controllerTried_) return controller_ != nullptr;
  // Set before the attempt, so a failure is not tried again, and logged again, on the next frame.
  controllerTried_ = true;
  if (controller.empty()) return false;
  AnimationLibrary* lib = world().service<AnimationLibrary>();
  if (!lib) {
    log().error("Animator on '" + object().path() + "': no animation content for controller '" + controller.name + "'");
    return false;
  }
  controller_ = lib->controller(controller.name);
  if (controller_) enter(controller_->defaultState);
  return controller_ != nullptr;
}

void Animator::enter(const std::string& stateName) {
  state_ = stateName;
  stateTime_ = 0.f;
  // Makes the next onFrame start its event range below 0, so events at time 0 fire.
  fresh_ = true;
  // Stays null when the state has no clip or the clip does not load; the state then still counts
  // time and can be left. controller_ must be set before enter is called.
  clip_ = nullptr;
  const AnimatorController::State* s = controller_->findState(stateName);
  if (s && !s->clip.empty())
    if (AnimationLibrary* lib = world().service<AnimationLibrary>()) clip_ = lib->clip(s->clip);
}

bool Animator::play(const std::string& stateName) {
  // An unknown state is refused before enter, so the state machine stays where it is. Playing the
  // current state restarts it.
  if (!loadController() || !controller_->findState(stateName)) return false;
  enter(stateName);
  return true;
}

bool Animator::takeTransition() {
  auto holds = [&](const AnimatorController::Condition& c) {
    using Mode = AnimatorController::Condition::Mode;
    bool isTrigger = triggers_.count(c.parameter) != 0;
    // Integers are looked for before floats, and a name in neither map compares as 0.
    float number = ints_.count(c.parameter) ? float(getInteger(c.parameter)) : getFloat(c.parameter);
    switch (c.mode) {
      case Mode::If:
        return isTrigger ? isTriggerSet(c.parameter) : getBool(c.parameter);
      case Mode::IfNot:
        return !(isTrigger ? isTriggerSet(c.parameter) : getBool(c.parameter));
      case Mode::Greater:
        return number > c.threshold;
      case Mode::Less:
        return number < c.threshold;
      case Mode::Equals:
        return number == c.threshold;
      case Mode::NotEqual:
        return number != c.threshold;
    }
    return false;
  };
  auto tryOne = [&](const AnimatorController::Transition& t) {
    // Tested against the time before this frame's step. An exit time of 0.9 on a 0.5 second clip
    // is reached at 0.45 seconds.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions)
      if (!holds(c)) return false;
    // Triggers the transition tested are used up by it.
    for (const auto& c : t.conditions)
      if (c.mode == AnimatorController::Condition::Mode::If && triggers_.count(c.parameter))
        triggers_[c.parameter] = false;
    enter(t.to);
    return true;
  };
  // Transitions from "Any" come before those of the current state, and within each pass the first
  // that holds wins. Without the self check, a condition that stays true would re-enter its own
  // state each frame and keep resetting its time.
  for (const auto& t : controller_->transitions)
    if (t.from == "Any" && (t.to != state_ || t.canTransitionToSelf) && tryOne(t)) return true;
  for (const auto& t : controller_->transitions)
    if (t.from == state_ && tryOne(t)) return true;
  return false;
}

void Animator::onFrame() {
  if (!loadController()) return;
  // Runs before time moves, so a state just entered already gets this frame's step.
  takeTransition();
  const AnimatorController::State* s = controller_->findState(state_);
  float dt = time().deltaTime * (s ? s->speed : 1.f);
  // Events fire strictly after `from`, so -1 is what includes those at 0.
  float from = fresh_ ? -1.f : stateTime_;
  fresh_ = false;
  stateTime_ += dt;
  if (!clip_) return;
  auto fire = [&](const AnimationClip::Event& e) { world().sendMessage(object(), e.operation, e.argument); };
  float len = clip_->length;
  // States loop their clip when it is marked to loop, and hold the last pose otherwise;
  // stateTime keeps counting so exit times above 1 work.
  float playedFrom = from, playedTo = stateTime_;
  if (len > 0.f && clip_->loop) {
    // Whole loops already played are taken off both ends. With a length of 0.5, going from 1.4 to
    // 1.6 gives 2 cycles and a range of 0.4 to 0.6.
    float cycles = std::floor(from < 0.f ? 0.f : from / len);
    playedFrom = from < 0.f ? -1.f : from - cycles * len;
    playedTo = stateTime_ - cycles * len;
    // The range crosses the end, so it is fired in two parts: 0.4 to 0.5, then from the start,
    // including events at 0, up to 0.1, where the pose is taken.
    if (playedTo >= len) {
      clip_->eventsBetween(playedFrom, len, fire);
      playedFrom = -1.f;
      playedTo = std::fmod(playedTo, len);
    }
    clip_->eventsBetween(playedFrom, playedTo, fire);
    clip_->sample(object(), playedTo);
  } else {
    // Once the time has passed the end, the test keeps the last events from firing again, while
    // the end pose is still applied each frame. A zero-length clip fires its events at 0 on the
    // first frame only.
    if (playedFrom < len) clip_->eventsBetween(playedFrom, std::min(playedTo, len), fire);
    clip_->sample(object(), std::min(playedTo, len));
  }
}

void Animator::dumpExtra(nlohmann::json& out) const {
  nlohmann::json p = nlohmann::json::object();
  for (auto& [k, v] : floats_) p[k] = v;
  for (auto& [k, v] : ints_) p[k] = v;
  for (auto& [k, v] : bools_) p[k] = v;
  // The suffix keeps trigger counts apart from other parameters. Values of the other kinds share
  // plain names, so one written later replaces an earlier one of the same name.
  for (auto& [k, v] : triggerCounts_) p[k + " (trigger count)"] = v;
  out["parameters"] = p;
  if (!state_.empty()) out["state"] = state_;
}

void Animator::describe(TypeInfo<Animator>& t) {
  t.name("Animator")
      .field("controller", &Animator::controller)
      .op("SetTrigger", &Animator::setTrigger)
      .op("ResetTrigger", &Animator::resetTrigger);
}

}  // namespace engine

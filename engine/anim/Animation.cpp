/*
 * Plays named clips on the object that carries this component. Each name has a state with its time
 * and a playing flag; play() picks one state and rewinds the others, and onFrame() advances
 * whatever is playing, sends the clip's events and poses the object. States are built from the
 * clip fields on demand, so callers that need them go through ensureStates() first.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Animation::onCheck(ContentCheck& check) const {
  AnimationLibrary* library = world().service<AnimationLibrary>();
  if (!library) return;
  auto checkClip = [&](const AnimationClipRef& ref, const std::string& field) {
    const AnimationClip* c = ref.empty() ? nullptr : library->clip(ref.name);
    if (!c) return;  // an unknown or broken clip is reported where the field is read
    for (const AnimationClip::Event& e : c->events) {
      bool received = false;
      // One component with the operation is enough; an error is raised only if none has it.
      for (const auto& component : object().components()) received = received || component->type().findOp(e.operation);
      if (!received)
        check.error(*this, field,
                    "clip '" + ref.name + "' sends '" + e.operation + "', which no component of the object has");
    }
  };
  checkClip(clip, "clip");
  for (std::size_t i = 0; i < clips.size(); ++i) checkClip(clips[i], "clips[" + std::to_string(i) + "]");
}

void Animation::ensureStates() {
  // The fields may be set after creation (code building objects), so new names are picked up.
  auto build = [&](const std::string& name) {
    if (name.empty() || states_.count(name)) return;
    for (const std::string& b : built_)
      if (b == name) return;
    // Recorded before the clip is looked up, so a name that fails to load is tried once and not
    // again on every frame.
    built_.push_back(name);
    addClip(name);
  };
  build(clip.name);
  for (const AnimationClipRef& c : clips) build(c.name);
}

void Animation::onCreate() { ensureStates(); }

void Animation::onActivate() {
  if (playAutomatically && !clip.empty()) play();
}

// An empty state name means the clip's own name. Adding to an existing state swaps its clip but
// keeps its time and playing flag. The state holds a bare pointer, so the clip must outlive it.
bool Animation::addClip(const std::string& clipName, const std::string& stateName) {
  AnimationLibrary* lib = world().service<AnimationLibrary>();
  const AnimationClip* c = lib ? lib->clip(clipName) : nullptr;
  if (!c) {
    if (!lib) log().error("Animation on '" + object().path() + "': no animation content for clip '" + clipName + "'");
    return false;
  }
  State& s = states_[stateName.empty() ? clipName : stateName];
  s.clip = c;
  return true;
}

bool Animation::play(const std::string& name) {
  ensureStates();
  // An empty name plays the default clip.
  const std::string& n = name.empty() ? clip.name : name;
  auto it = states_.find(n);
  if (it == states_.end()) {
    log().error("Animation on '" + object().path() + "': no clip '" + n + "' to play");
    return false;
  }
  for (auto& [k, s] : states_)
    if (k != n) {
      s.playing = false;
      s.time = 0.f;
    }
  // Playing a clip that is already running lets it carry on, so calling this every frame does not
  // restart it.
  if (!it->second.playing) {
    it->second.playing = true;
    it->second.time = 0.f;
    it->second.fresh = true;
  }
  return true;
}

// Rewinds the states without sampling, so the object keeps the pose it last had.
void Animation::Stop() {
  for (auto& [k, s] : states_) {
    s.playing = false;
    s.time = 0.f;
  }
}

void Animation::stop(const std::string& name) {
  if (auto it = states_.find(name); it != states_.end()) {
    it->second.playing = false;
    it->second.time = 0.f;
  }
}

bool Animation::isPlaying() const {
  for (const auto& [k, s] : states_)
    if (s.playing) return true;
  return false;
}

bool Animation::isPlaying(const std::string& name) const {
  auto it = states_.find(name);
  return it != states_.end() && it->second.playing;
}

float Animation::stateTime(const std::string& name) const {
  auto it = states_.find(name);
  return it == states_.end() ? 0.f : it->second.time;
}

// Only negative times are raised to zero; nothing is posed until the next sample() or frame.
void Animation::setStateTime(const std::string& name, float t) {
  if (auto it = states_.find(name); it != states_.end()) it->second.time = t < 0.f ? 0.f : t;
}

float Animation::clipLength(const std::string& name) {
  ensureStates();
  auto it = states_.find(name);
  return it == states_.end() || !it->second.clip ? 0.f : it->second.clip->length;
}

// Poses the object at the current times without moving them or sending events.
void Animation::sample() {
  for (auto& [k, s] : states_)
    if (s.playing && s.clip) s.clip->sample(object(), s.time);
}

void Animation::advance(State& s, float dt) {
  const AnimationClip& c = *s.clip;
  // A fresh state starts from -1, before the clip begins, so that an event at time 0 falls within
  // the first range.
  float from = s.fresh ? -1.f : s.time;
  s.fresh = false;
  float to = s.time + dt;
  auto fire = [&](const AnimationClip::Event& e) { world().sendMessage(object(), e.operation, e.argument); };
  // A wrap is split in two so that events on both sides of the seam are sent. With length 1.0,
  // time 0.9 and a step of 0.3, the ranges are 0.9 to 1.0 and then the start to 0.2, and the clip
  // goes on from 0.2.
  if (c.loop && c.length > 0.f && to >= c.length) {
    c.eventsBetween(from, c.length, fire);
    to = std::fmod(to, c.length);
    c.eventsBetween(-1.f, to, fire);
  } else if (!c.loop && to >= c.length) {
    c.eventsBetween(from, c.length, fire);
    // Held at the end, so the sample below leaves the object in the clip's last pose. The time
    // stays there until play() starts the state again from zero.
    to = c.length;
    s.playing = false;
  } else {
    c.eventsBetween(from, to, fire);
  }
  s.time = to;
  c.sample(object(), s.time);
}

void Animation::onFrame() {
  ensureStates();
  float dt = time().deltaTime;
  for (auto& [k, s] : states_)
    if (s.playing && s.clip) advance(s, dt);
}

// Adds each state's time and playing flag to the dump, under the state's name.
void Animation::dumpExtra(nlohmann::json& out) const {
  nlohmann::json st = nlohmann::json::object();
  for (const auto& [k, s] : states_) st[k] = {{"time", s.time}, {"playing", s.playing}};
  out["states"] = st;
}

void Animation::describe(TypeInfo<Animation>& t) {
  t.name("Animation")
      .field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .op("Play", &Animation::Play)
      .op("Stop", &Animation::Stop);
}

}  // namespace engine

#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AnimationClip;

// The clip player: named states, each a clip with its own time, played on game time. Playing
// a state stops the others; a clip that does not loop stops at its end holding its last pose.
// Events of a playing clip call operations by name on this object when their time is passed.
class Animation : public Component {
 public:
  // The default clip (played on activation when playAutomatically is set).
  AnimationClipRef clip;
  // Further clips, each a state under its own name.
  std::vector<AnimationClipRef> clips;
  bool playAutomatically = true;

  // Plays `name` (empty: the default clip) from its start, unless it is already playing.
  // False (logged) when there is no such state.
  bool play(const std::string& name = {});
  void Play(std::string name) { play(name); }
  // Stops every state (times go back to 0).
  void Stop();
  void stop(const std::string& name);
  bool isPlaying() const;
  bool isPlaying(const std::string& name) const;
  // Seconds into the state; 0 for unknown names.
  float stateTime(const std::string& name) const;
  void setStateTime(const std::string& name, float time);
  // Poses the object from every playing state at its current time (no time passes).
  void sample();
  // Adds clip `clipName` as state `stateName` (default: the clip's name). False when the clip
  // does not exist (logged).
  bool addClip(const std::string& clipName, const std::string& stateName = {});
  bool hasState(const std::string& name) const { return states_.count(name) != 0; }
  // Length in seconds of the state's clip; 0 for unknown names.
  float clipLength(const std::string& name);
  int stateCount() const { return int(states_.size()); }

  void onCreate() override;
  void onActivate() override;
  void onFrame() override;
  // Every event of its clips names an operation some component of this object has.
  void onCheck(ContentCheck& check) const override;
  void dumpExtra(nlohmann::json& out) const override;
  static void describe(TypeInfo<Animation>& t);

 private:
  struct State {
    const AnimationClip* clip = nullptr;
    float time = 0.f;
    bool playing = false;
    bool fresh = false;  // events at time 0 still to fire
  };
  void ensureStates();
  void advance(State& s, float dt);

  std::map<std::string, State> states_;
  // Clip names of the fields already turned into states (or found missing).
  std::vector<std::string> built_;
};

}  // namespace engine

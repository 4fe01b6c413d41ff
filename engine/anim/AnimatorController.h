#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The states and transitions an Animator runs, read from a content file:
//   {"defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "HeroIdle", "speed": 1}],
//    "transitions": [{"from": "Any", "to": "Die", "conditions": [{"parameter": "Die", "mode": "if"}]},
//                    {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
// Condition modes: "if" (bool or trigger set), "ifNot", "greater", "less", "equals",
// "notEqual" (float or int against "threshold"). "from": "Any" is checked from every state
// before the state's own transitions. Transitions switch at once (no blending).
struct AnimatorController {
  struct State {
    std::string name;
    std::string clip;  // may be empty: a state that only waits
    float speed = 1.f;
  };
  struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.f;
  };
  struct Transition {
    std::string from;  // "Any" for any-state transitions
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    // Fraction of the state's clip length after which the transition may fire.
    float exitTime = 1.f;
    // Any-state transitions only: may fire while already in `to`.
    bool canTransitionToSelf = false;
  };

  std::string name;
  std::string defaultState;
  std::vector<State> states;
  std::vector<Transition> transitions;

  const State* findState(const std::string& stateName) const;
  // Reads a controller; throws ContentError naming `file` and the field; transitions must
  // name existing states.
  static AnimatorController fromJson(const nlohmann::json& j, const std::string& name, const std::string& file);
};

}  // namespace engine

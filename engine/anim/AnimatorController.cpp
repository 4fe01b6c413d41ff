/*
 * Builds an AnimatorController from JSON and looks its states up by name. Parsing runs in a fixed
 * order: states, then the default state, then transitions, because the later parts are checked
 * with findState against the states already read. The first problem throws a ContentError that
 * carries the path of the bad entry, such as "transitions[2].conditions[0].mode", so a caller gets
 * a whole controller or none.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Errors.h"

namespace engine {

// Scans in list order, so with duplicate names the first state wins. The pointer refers into
// `states`: adding a state or destroying the controller leaves it dangling.
const AnimatorController::State* AnimatorController::findState(const std::string& stateName) const {
  for (const State& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

AnimatorController AnimatorController::fromJson(const nlohmann::json& j, const std::string& name,
                                                const std::string& file) {
  // Returns the error instead of throwing it, so each failing check shows its own `throw`.
  auto fail = [&](const std::string& where, const std::string& what) {
    return ContentError(file, "", "", where, what);
  };
  if (!j.is_object()) throw fail("file", "expected an object");
  AnimatorController c;
  c.name = name;
  // The default state below falls back to `states.front()`, which needs at least one entry.
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    throw fail("states", "expected a non-empty list of states");
  for (std::size_t i = 0; i < j["states"].size(); ++i) {
    const auto& s = j["states"][i];
    std::string where = "states[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      throw fail(where, "expected {name, clip, speed}");
    State st;
    st.name = s["name"].get<std::string>();
    // The type is checked before value() reads it: value() covers a missing key, but a wrong type
    // would raise the JSON library's own exception, without the file and field.
    if (s.contains("clip") && !s["clip"].is_string()) throw fail(where + ".clip", "expected a clip name");
    st.clip = s.value("clip", std::string());
    if (s.contains("speed") && !s["speed"].is_number()) throw fail(where + ".speed", "expected a number");
    st.speed = s.value("speed", 1.f);
    c.states.push_back(st);
  }
  c.defaultState = j.value("defaultState", c.states.front().name);
  if (!c.findState(c.defaultState)) throw fail("defaultState", "no state named '" + c.defaultState + "'");
  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) throw fail("transitions", "expected a list");
    for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
      const auto& t = j["transitions"][i];
      std::string where = "transitions[" + std::to_string(i) + "]";
      if (!t.is_object() || !t.contains("from") || !t.contains("to") || !t["from"].is_string() || !t["to"].is_string())
        throw fail(where, "expected {from, to, conditions, hasExitTime, exitTime}");
      Transition tr;
      tr.from = t["from"].get<std::string>();
      tr.to = t["to"].get<std::string>();
      // "Any" needs no state of that name here, but it gets no such exemption as a target below.
      if (tr.from != "Any" && !c.findState(tr.from)) throw fail(where + ".from", "no state named '" + tr.from + "'");
      if (!c.findState(tr.to)) throw fail(where + ".to", "no state named '" + tr.to + "'");
      tr.hasExitTime = t.value("hasExitTime", false);
      tr.exitTime = t.value("exitTime", 1.f);
      tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
      if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) throw fail(where + ".conditions", "expected a list");
        for (std::size_t k = 0; k < t["conditions"].size(); ++k) {
          const auto& cj = t["conditions"][k];
          std::string cw = where + ".conditions[" + std::to_string(k) + "]";
          if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string())
            throw fail(cw, "expected {parameter, mode, threshold}");
          Condition cond;
          cond.parameter = cj["parameter"].get<std::string>();
          // A condition with only a parameter means "if": {"parameter": "Die"} holds once Die is
          // set.
          std::string mode = cj.value("mode", std::string("if"));
          if (mode == "if")
            cond.mode = Condition::Mode::If;
          else if (mode == "ifNot")
            cond.mode = Condition::Mode::IfNot;
          else if (mode == "greater")
            cond.mode = Condition::Mode::Greater;
          else if (mode == "less")
            cond.mode = Condition::Mode::Less;
          else if (mode == "equals")
            cond.mode = Condition::Mode::Equals;
          else if (mode == "notEqual")
            cond.mode = Condition::Mode::NotEqual;
          else
            throw fail(cw + ".mode", "unknown mode '" + mode + "'");
          if (cj.contains("threshold") && !cj["threshold"].is_number())
            throw fail(cw + ".threshold", "expected a number");
          cond.threshold = cj.value("threshold", 0.f);
          tr.conditions.push_back(cond);
        }
      }
      // An empty conditions list counts as none. {"from": "Idle", "to": "Run"} alone is rejected,
      // while the same entry with hasExitTime true passes.
      if (tr.conditions.empty() && !tr.hasExitTime) throw fail(where, "a transition needs conditions or an exit time");
      c.transitions.push_back(std::move(tr));
    }
  }
  return c;
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class InputBindings;
class InputState;
class World;
}  // namespace engine

// A timeline of input events and messages for headless runs, read from JSON:
// {"events": [{"frame": 30, "button": "Cancel", "down": true},
//             {"frame": 40, "axis": "Horizontal", "value": -1.0},
//             {"frame": 41, "touchButton": "Fire1", "down": true},
//             {"frame": 42, "touchAxis": "Horizontal", "value": 1},
//             {"frame": 43, "key": "space", "down": true},
//             {"frame": 70, "send": {"tag": "GameController", "message": "ChangeScore", "float": 7.2}},
//             {"frame": 80, "ads": "skipped,finished:30"},
//             {"frame": 90, "set": {"tag": "Player", "component": "PlayerHealth", "field": "health",
//                                   "value": 100}}]}
// "set" writes a number field of the first component of that type on the object, as an
// animation would (a tester's hand in a long scripted run: a full health bar, a slower enemy).
// "ads" replaces the script of the scripted advertising service (ScriptedAdService).
// "button" and "axis" press the control as a standard button or axis and as the touch control
// of that name; docs/examples/run.json is a whole one.
class InputScript {
 public:
  // The names a script may use: the project's buttons, axes, touch controls and bound keys.
  struct Names {
    std::set<std::string> buttons, axes, touch, keys;
    static Names of(const engine::InputBindings& project);
  };

  // Larger input files are refused (a timeline of hours of play is far smaller).
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // Reads a script (a regular file of at most kMaxFileBytes); throws std::runtime_error naming
  // the file and the event on bad input, including a button, axis, touch control or key that
  // `names` does not hold.
  static InputScript load(const std::string& path, const Names& names);
  static InputScript parse(const std::string& text, const std::string& file, const Names& names);
  // Applies the events of `frame` (0-based) before that frame runs.
  void apply(uint64_t frame, engine::InputState& input, engine::World& world) const;
  uint64_t lastFrame() const;

 private:
  std::multimap<uint64_t, nlohmann::json> events_;
};

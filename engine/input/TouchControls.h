#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Subsystem.h"

namespace engine {

class InputState;
class TouchControl;

// The service behind the on-screen controls: hands each new finger to the control it
// touched down on, lets the controls work out their state, and writes the result to the
// touch-control names of the input state (as the Screen source, so keys and gamepads keep
// driving the same names). Call update() once per frame after the input events and before
// the world's frame, so components see this frame's presses.
class TouchControls : public Subsystem {
 public:
  enum class Mode {
    Auto,    // shown once a touch screen is used
    Shown,   // always (a desktop player who wants them)
    Hidden,  // never
  };

  Mode mode = Mode::Auto;

  // Whether the controls are on screen now.
  bool isShown() const { return shown_; }

  // True when a finger or the mouse touching down at `p` (reference pixels) lands on a
  // control on screen: the control takes that press, and the game's own buttons do not see it.
  bool takesPress(glm::vec2 p) const;

  // Works out every control from the fingers of `input` and writes their names.
  void update(InputState& input);

  // Called by the controls as they become active and inactive.
  void add(TouchControl* control);
  void remove(TouchControl* control);
  const std::vector<TouchControl*>& controls() const { return controls_; }

  void sceneUnloading() override;

 private:
  std::vector<TouchControl*> controls_;
  struct Capture {
    TouchControl* control = nullptr;  // null: touched down elsewhere
    uint64_t downFrame = 0;           // tells a new touch from an old one of the same finger id
  };
  std::map<int64_t, Capture> captures_;            // by finger id
  std::set<std::string> buttonNames_, axisNames_;  // every name written, to release them
  bool shown_ = false;
};

}  // namespace engine

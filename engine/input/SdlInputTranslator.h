#pragma once
#include <bitset>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/InputBindings.h"
#include "engine/log/Log.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputState;

// Turns SDL events (keyboard, mouse, touch fingers, game controllers plugged in and out at
// any time) into an InputState through the bindings. Event-driven, so a press and release
// between two frames still gives both edges, and tests can feed events directly.
// Positions arrive in window coordinates (fingers: 0..1 of the window) and are stored in
// reference pixels of the screen (ScreenSpace), which only the window size decides.
class SdlInputTranslator {
 public:

  // Controllers plugged in or out and controller failures are lines of `log`.
  SdlInputTranslator(InputState& input, InputBindings bindings, Log& log);
  ~SdlInputTranslator();
  SdlInputTranslator(const SdlInputTranslator&) = delete;
  SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

  // Starts SDL's game-controller subsystem when nobody has; controllers already plugged in
  // then arrive as "added" events. False (reported) when SDL refuses.
  bool openControllers();

  void setBindings(InputBindings bindings);
  const InputBindings& bindings() const { return bindings_; }

  // The window size in the coordinates of its mouse events (also sets the input state's
  // screen size). Resize events update it.
  void setWindowSize(int width, int height);
  // Asked when the left mouse button goes down, with the point in reference pixels: true when
  // the interface takes that press (a button, an on-screen control). A taken press still
  // moves the pointer and its finger, but the buttons bound to "mouse:left" do not see it
  // until it is released.
  using PressTaker = std::function<bool(glm::vec2 reference)>;
  void setPressTaker(PressTaker taker) { pressTaker_ = std::move(taker); }

  // Handles one event; true when it was input.
  bool handle(const SDL_Event& event);

  // Forgets every held key, button and finger (focus lost).
  void releaseAll();

  // Number of game controllers open now.
  int controllerCount() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::bitset<32> buttons;
    float axes[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // -1..1
  };

  glm::vec2 toReference(float x, float y) const;
  bool sourceHeld(const InputBindings::Source& s) const;
  float axisValue(const InputBindings::Axis& a) const;
  // Recomputes every named button and axis from the devices' state.
  void apply();
  // The pointer button is held while the mouse's left button or any finger is down.
  void updatePointerButton();
  void addController(int deviceIndex);
  void removeController(int instanceId);

  InputState& input_;
  InputBindings bindings_;
  Log& log_;
  PressTaker pressTaker_;
  bool leftPressTaken_ = false;  // the left button is down on something the interface took
  int windowWidth_ = 1280, windowHeight_ = 720;
  std::set<int> keys_;         // scancodes held
  uint32_t mouseButtons_ = 0;  // bit per SDL mouse button
  std::map<int, Pad> pads_;    // by joystick instance id
  bool initedControllers_ = false;
};

}  // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Who set a value. Several sources may hold the same name at once (a key and an on-screen
// button both hold "Fire1"): a button is held while any source holds it, and an axis takes
// the value of largest magnitude among its sources.
enum class InputSource : uint8_t {
  Direct = 0,  // scripts and tests
  Device = 1,  // keyboard, mouse and gamepads through the bindings
  Screen = 2,  // the on-screen touch controls
};

// One finger (or the mouse, with id kMouseFinger, while its left button is down), in
// reference-resolution coordinates (1280x720, y down).
struct Finger {
  int64_t id = 0;
  glm::vec2 position{0.f};
  uint64_t downFrame = 0;  // frame it touched down
  bool lifted = false;     // lifted during this frame; gone after the next beginFrame()
};

// The input of the current frame by name: standard buttons and axes (from the bindings), keys,
// the pointer, fingers and the on-screen touch controls. Devices and scripts feed it with
// events; the game reads it. "Went down" and "went up" hold for exactly one frame.
class InputState {
 public:
  static constexpr int64_t kMouseFinger = -1;

  // Starts a new frame: the edges of the last one are forgotten, lifted fingers removed.
  void beginFrame();
  uint64_t frame() const { return frame_; }

  // Standard named buttons ("Jump", "Fire1", "Submit", "Cancel").
  void setButton(const std::string& name, bool down, InputSource from = InputSource::Direct) {
    set(buttons_[name], down, from);
  }
  bool getButton(const std::string& name) const { return held(buttons_, name); }
  bool getButtonDown(const std::string& name) const { return wentDown(buttons_, name); }
  bool getButtonUp(const std::string& name) const { return wentUp(buttons_, name); }
  // Standard named axes ("H", "V"), in [-1, 1] (values past it are clamped).
  void setAxis(const std::string& name, float value, InputSource from = InputSource::Direct) {
    axes_[name][index(from)] = clampAxis(value);
  }
  float getAxis(const std::string& name) const { return value(axes_, name); }

  // Keys by name: SDL's key position names in lower case ("space", "left", "a", "left ctrl").
  void setKey(const std::string& name, bool down) { set(keys_[name], down, InputSource::Direct); }
  bool getKey(const std::string& name) const { return held(keys_, name); }
  bool getKeyDown(const std::string& name) const { return wentDown(keys_, name); }
  bool getKeyUp(const std::string& name) const { return wentUp(keys_, name); }

  // Touch controls: the on-screen joystick axis ("Horizontal") and buttons ("Fire1", "Fire22").
  void setTouchButton(const std::string& name, bool down, InputSource from = InputSource::Direct) {
    set(touchButtons_[name], down, from);
  }
  bool getTouchButton(const std::string& name) const { return held(touchButtons_, name); }
  bool getTouchButtonDown(const std::string& name) const { return wentDown(touchButtons_, name); }
  bool getTouchButtonUp(const std::string& name) const { return wentUp(touchButtons_, name); }
  void setTouchAxis(const std::string& name, float value, InputSource from = InputSource::Direct) {
    touchAxes_[name][index(from)] = clampAxis(value);
  }
  float getTouchAxis(const std::string& name) const { return value(touchAxes_, name); }

  // Pointer (mouse or first finger) in reference pixels of the screen (ScreenSpace: 720 high,
  // as wide as the aspect gives, y down); fingers use the same.
  glm::vec2 pointerPosition{0.f};
  // The whole screen in those reference pixels (kept by the device layer; 1280x720 until then).
  glm::vec2 screenSize{1280.f, 720.f};
  void setPointerButton(bool down) { set(pointer_, down, InputSource::Direct); }
  bool getPointerButton() const { return pointer_.holders != 0; }
  bool getPointerButtonDown() const { return pointer_.downFrame == frame_; }

  // Fingers on the screen. setFinger(id, pos, true) adds or moves one; (id, pos, false) lifts
  // it: it stays listed, marked lifted, until the next frame, so a tap shorter than a frame
  // is still seen.
  void setFinger(int64_t id, glm::vec2 position, bool down);
  const std::vector<Finger>& fingers() const { return fingers_; }
  // Whether a real touch screen was used (touch controls show on their own then).
  bool sawTouch = false;

  // Releases everything (focus lost, scene change).
  void releaseAll();

 private:
  struct ButtonState {
    uint8_t holders = 0;  // one bit per InputSource
    uint64_t downFrame = UINT64_MAX;
    uint64_t upFrame = UINT64_MAX;
  };
  using Buttons = std::unordered_map<std::string, ButtonState>;
  using Axes = std::unordered_map<std::string, std::array<float, 3>>;
  static std::size_t index(InputSource s) { return static_cast<std::size_t>(s) % 3; }
  void set(ButtonState& b, bool down, InputSource from) {
    const bool was = b.holders != 0;
    const auto bit = static_cast<uint8_t>(1u << index(from));
    b.holders = down ? (b.holders | bit) : (b.holders & ~bit);
    const bool now = b.holders != 0;
    if (now != was) (now ? b.downFrame : b.upFrame) = frame_;
  }
  static bool held(const Buttons& m, const std::string& n) {
    auto it = m.find(n);
    return it != m.end() && it->second.holders != 0;
  }
  bool wentDown(const Buttons& m, const std::string& n) const {
    auto it = m.find(n);
    return it != m.end() && it->second.downFrame == frame_;
  }
  bool wentUp(const Buttons& m, const std::string& n) const {
    auto it = m.find(n);
    return it != m.end() && it->second.upFrame == frame_;
  }
  static float value(const Axes& m, const std::string& n);
  // Into [-1, 1]; not a number counts as 0. What reads an axis may multiply it by a speed.
  static float clampAxis(float v) { return v >= -1.f && v <= 1.f ? v : v > 1.f ? 1.f : v < -1.f ? -1.f : 0.f; }

  uint64_t frame_ = 0;
  Buttons buttons_, keys_, touchButtons_;
  ButtonState pointer_;
  Axes axes_, touchAxes_;
  std::vector<Finger> fingers_;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

namespace engine {

// The input of the current frame by name: standard buttons and axes (from the bindings), keys,
// the pointer, and the on-screen touch controls. Devices and scripts feed it with events; the
// game reads it. "Went down" and "went up" hold for exactly one frame.
class InputState {
 public:
  // Starts a new frame: the edges of the last one are forgotten.
  void beginFrame() { ++frame_; }
  uint64_t frame() const { return frame_; }

  // Standard named buttons ("Jump", "Fire1", "Submit", "Cancel").
  void setButton(const std::string& name, bool down) { set(buttons_[name], down); }
  bool getButton(const std::string& name) const { return held(buttons_, name); }
  bool getButtonDown(const std::string& name) const { return wentDown(buttons_, name); }
  bool getButtonUp(const std::string& name) const { return wentUp(buttons_, name); }
  // Standard named axes ("H", "V"), in [-1, 1].
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  float getAxis(const std::string& name) const { return value(axes_, name); }

  // Keys by name ("space", "left", "a").
  void setKey(const std::string& name, bool down) { set(keys_[name], down); }
  bool getKey(const std::string& name) const { return held(keys_, name); }
  bool getKeyDown(const std::string& name) const { return wentDown(keys_, name); }
  bool getKeyUp(const std::string& name) const { return wentUp(keys_, name); }

  // Touch controls: the on-screen joystick axis ("Horizontal") and buttons ("Fire1", "Fire22").
  void setTouchButton(const std::string& name, bool down) { set(touchButtons_[name], down); }
  bool getTouchButton(const std::string& name) const { return held(touchButtons_, name); }
  bool getTouchButtonDown(const std::string& name) const { return wentDown(touchButtons_, name); }
  bool getTouchButtonUp(const std::string& name) const { return wentUp(touchButtons_, name); }
  void setTouchAxis(const std::string& name, float value) { touchAxes_[name] = value; }
  float getTouchAxis(const std::string& name) const { return value(touchAxes_, name); }

  // Pointer (mouse or first finger) in screen pixels, y down.
  glm::vec2 pointerPosition{0.f};
  void setPointerButton(bool down) { set(pointer_, down); }
  bool getPointerButton() const { return pointer_.held; }
  bool getPointerButtonDown() const { return pointer_.downFrame == frame_; }

  // Releases everything (focus lost, scene change).
  void releaseAll();

 private:
  struct ButtonState {
    bool held = false;
    uint64_t downFrame = UINT64_MAX;
    uint64_t upFrame = UINT64_MAX;
  };
  using Buttons = std::unordered_map<std::string, ButtonState>;
  void set(ButtonState& b, bool down) {
    if (down == b.held) return;
    b.held = down;
    (down ? b.downFrame : b.upFrame) = frame_;
  }
  static bool held(const Buttons& m, const std::string& n) {
    auto it = m.find(n);
    return it != m.end() && it->second.held;
  }
  bool wentDown(const Buttons& m, const std::string& n) const {
    auto it = m.find(n);
    return it != m.end() && it->second.downFrame == frame_;
  }
  bool wentUp(const Buttons& m, const std::string& n) const {
    auto it = m.find(n);
    return it != m.end() && it->second.upFrame == frame_;
  }
  static float value(const std::unordered_map<std::string, float>& m, const std::string& n) {
    auto it = m.find(n);
    return it == m.end() ? 0.f : it->second;
  }

  uint64_t frame_ = 0;
  Buttons buttons_, keys_, touchButtons_;
  ButtonState pointer_;
  std::unordered_map<std::string, float> axes_, touchAxes_;
};

}  // namespace engine

#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// The base of the on-screen controls. A control covers a rectangle of the screen in reference
// pixels (ScreenSpace: 720 high, y down), placed from an anchor point of the screen so it keeps
// to its edge at any aspect; fingers and the mouse that touch down inside it belong to
// it until they lift. The TouchControls service feeds it and writes what it outputs to the
// input state's touch-control names. It draws nothing: the drawing layer reads its
// rectangle, sprites and state.
class TouchControl : public Component {
 public:
  // One finger held by this control, as of this update.
  struct Touch {
    glm::vec2 position{0.f};
    bool isNew = false;   // touched down since the last update
    bool lifted = false;  // lifted since the last update
  };
  // What the controls hold, by touch-control name, merged over every control.
  struct Outputs {
    std::map<std::string, bool> held, pressed;
    std::map<std::string, float> axes;
  };

  glm::vec2 center{0.f, 0.f};    // reference pixels from the anchor point
  glm::vec2 anchor{0.f, 0.f};    // 0..1 of the screen's width and height; (1, 1): bottom right
  glm::vec2 size{160.f, 160.f};  // reference pixels; the area that takes touches

  // The centre on a screen of `screenSize` reference pixels.
  glm::vec2 placedCenter(glm::vec2 screenSize) const { return anchor * screenSize + center; }
  // The centre on the screen the service last placed the controls on (1280x720 before).
  glm::vec2 placedCenter() const { return placedCenter(screenSize_); }
  // True when a point (reference pixels) lies inside the placed rectangle.
  bool contains(glm::vec2 p) const;
  // True while the controls are on screen (a touch device, or shown on the desktop).
  bool isShown() const { return shown_; }

  // Called by the service with the fingers this control holds, oldest first.
  virtual void track(const std::vector<Touch>& touches) = 0;
  // Adds this control's outputs.
  virtual void contribute(Outputs& out) const = 0;
  // Lets go of every finger (hidden, deactivated).
  virtual void reset() = 0;

  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class TouchControls;
  bool shown_ = false;
  glm::vec2 screenSize_{1280.f, 720.f};
};

}  // namespace engine

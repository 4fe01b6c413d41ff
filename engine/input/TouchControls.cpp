#include "engine/input/TouchControls.h"

#include <algorithm>

#include "engine/input/InputState.h"
#include "engine/input/TouchControl.h"

namespace engine {

void TouchControls::add(TouchControl* control) {
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) controls_.push_back(control);
  control->shown_ = shown_;
}

void TouchControls::remove(TouchControl* control) {
  std::erase(controls_, control);
  // Its fingers stay captured by nothing, so they do not slide onto another control.
  for (auto& [id, capture] : captures_)
    if (capture.control == control) capture.control = nullptr;
}

void TouchControls::sceneUnloading() {
  for (TouchControl* c : controls_) c->reset();
  controls_.clear();
  captures_.clear();
}

bool TouchControls::takesPress(glm::vec2 p) const {
  return shown_ &&
         std::any_of(controls_.begin(), controls_.end(), [&](const TouchControl* c) { return c->contains(p); });
}

void TouchControls::update(InputState& input) {
  shown_ = mode == Mode::Shown || (mode == Mode::Auto && input.sawTouch);
  for (TouchControl* c : controls_) c->screenSize_ = input.screenSize;
  const auto& fingers = input.fingers();

  // Fingers that are gone were lifted in an earlier frame. An id may come back at once with
  // a new touch (the mouse is always the same finger): that touch is a new one too.
  std::erase_if(captures_, [&](const auto& entry) {
    return std::none_of(fingers.begin(), fingers.end(),
                        [&](const Finger& f) { return f.id == entry.first && f.downFrame == entry.second.downFrame; });
  });

  std::map<TouchControl*, std::vector<TouchControl::Touch>> touches;
  for (const Finger& f : fingers) {
    auto it = captures_.find(f.id);
    const bool isNew = it == captures_.end();
    if (isNew) {
      TouchControl* hit = nullptr;
      // The control added last is drawn on top, so it takes the touch.
      if (shown_)
        for (auto c = controls_.rbegin(); c != controls_.rend(); ++c)
          if ((*c)->contains(f.position)) {
            hit = *c;
            break;
          }
      it = captures_.emplace(f.id, Capture{hit, f.downFrame}).first;
    }
    if (it->second.control) touches[it->second.control].push_back({f.position, isNew, f.lifted});
  }

  TouchControl::Outputs out;
  for (TouchControl* c : controls_) {
    c->shown_ = shown_;
    if (!shown_) {
      c->reset();
      continue;
    }
    auto t = touches.find(c);
    c->track(t == touches.end() ? std::vector<TouchControl::Touch>{} : t->second);
    c->contribute(out);
  }

  for (const auto& [name, held] : out.held) buttonNames_.insert(name);
  for (const auto& [name, v] : out.axes) axisNames_.insert(name);
  for (const std::string& name : buttonNames_) {
    const bool held = out.held.count(name) && out.held[name];
    const bool pressed = out.pressed.count(name) && out.pressed[name];
    // A tap shorter than a frame still goes down and up in this frame.
    if (pressed) input.setTouchButton(name, true, InputSource::Screen);
    input.setTouchButton(name, held, InputSource::Screen);
  }
  for (const std::string& name : axisNames_)
    input.setTouchAxis(name, out.axes.count(name) ? out.axes[name] : 0.f, InputSource::Screen);
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>

#include <SDL_events.h>

namespace engine {

class RenderTarget;

// The windowed main loop: polls SDL events, toggles fullscreen (F11 or Alt+Enter), measures
// real time between frames and calls the frame function until the window closes or it asks to
// stop. The world caps game time per frame; vsync paces the loop. One pass is `step`: the
// desktop calls it in `run`'s while, the browser once per animation frame.
class WindowLoop {
 public:
  explicit WindowLoop(RenderTarget& target) : target_(target) {}

  // Every event not handled here (keys, pointer, controllers) for the input devices.
  std::function<void(const SDL_Event&)> onEvent;
  // Called before the events of a frame are polled (starts the input frame).
  std::function<void()> beforeEvents;

  // One frame: events, then `frame(realSeconds)`. False once the window closed or `frame`
  // returned false (then nothing more is called).
  bool step(const std::function<bool(double)>& frame);
  // Steps until quit; `frame(realSeconds)` returns false to stop. Returns the frames run.
  long run(const std::function<bool(double)>& frame);
  long framesRun() const { return frames_; }
  void requestQuit() { quit_ = true; }

  // True for the keys that toggle fullscreen.
  static bool isFullscreenToggle(const SDL_Event& e);

 private:
  RenderTarget& target_;
  bool quit_ = false;
  // Performance counter at the previous frame (0 before the first).
  uint64_t last_ = 0;
  long frames_ = 0;
};

}  // namespace engine

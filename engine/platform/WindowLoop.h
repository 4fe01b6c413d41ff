#pragma once
#include <functional>

#include <SDL_events.h>

namespace engine {

class RenderTarget;

// The windowed main loop: polls SDL events, toggles fullscreen (F11 or Alt+Enter), measures
// real time between frames and calls the frame function until the window closes or it asks to
// stop. The world caps game time per frame; vsync paces the loop.
class WindowLoop {
 public:
  explicit WindowLoop(RenderTarget& target) : target_(target) {}

  // Every event not handled here (keys, pointer, controllers) for the input devices.
  std::function<void(const SDL_Event&)> onEvent;
  // Called before the events of a frame are polled (starts the input frame).
  std::function<void()> beforeEvents;

  // Runs until quit; `frame(realSeconds)` returns false to stop. Returns the frames run.
  long run(const std::function<bool(double)>& frame);
  void requestQuit() { quit_ = true; }

  // True for the keys that toggle fullscreen.
  static bool isFullscreenToggle(const SDL_Event& e);

 private:
  RenderTarget& target_;
  bool quit_ = false;
};

}  // namespace engine

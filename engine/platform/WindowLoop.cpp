/*
 * Each pass drains the SDL event queue, measures the real time since the previous pass and hands
 * it to the frame function, until quit_ ends the loop for good.
 */
#include "engine/platform/WindowLoop.h"

#include <SDL.h>

#include "engine/render/RenderTarget.h"

namespace engine {

bool WindowLoop::isFullscreenToggle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

bool WindowLoop::step(const std::function<bool(double)>& frame) {
  if (quit_) return false;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  // The first pass starts the clock here, so its frame gets only the time spent on events, not the
  // counter's whole value.
  if (last_ == 0) last_ = SDL_GetPerformanceCounter();
  if (beforeEvents) beforeEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT)
      quit_ = true;
    else if (isFullscreenToggle(e))
      target_.setFullscreen(!target_.isFullscreen());
    else if (onEvent)
      onEvent(e);
  }
  // A quit seen among the events skips this frame, which is then not counted either.
  if (quit_) return false;
  const Uint64 now = SDL_GetPerformanceCounter();
  const double real = double(now - last_) / double(frequency);
  last_ = now;
  ++frames_;
  if (!frame(real)) quit_ = true;
  return !quit_;
}

long WindowLoop::run(const std::function<bool(double)>& frame) {
  while (step(frame)) {
  }
  return frames_;
}

}  // namespace engine

#include "engine/platform/WindowLoop.h"

#include <SDL.h>

#include "engine/render/RenderTarget.h"

namespace engine {

bool WindowLoop::isFullscreenToggle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

long WindowLoop::run(const std::function<bool(double)>& frame) {
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  long frames = 0;
  while (!quit_) {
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
    if (quit_) break;
    Uint64 now = SDL_GetPerformanceCounter();
    double real = double(now - last) / double(frequency);
    last = now;
    ++frames;
    if (!frame(real)) break;
  }
  return frames;
}

}  // namespace engine

#pragma once

#include <SDL_rect.h>
#include <glm/vec2.hpp>

namespace engine {

// A fixed-aspect reference resolution (default 1280x720, 16:9) fitted into a window:
// the largest centred viewport of that aspect, bars on the remaining sides.
struct Letterbox {
  SDL_Rect viewport{0, 0, 0, 0};  // in window pixels
  float scale = 1.0f;             // viewport pixels per reference pixel

  // Fits refWidth x refHeight into windowWidth x windowHeight. An empty window gives
  // an empty viewport.
  static Letterbox fit(int windowWidth, int windowHeight, int refWidth = 1280, int refHeight = 720);
  // A window pixel position in viewport pixels (for input); may lie outside it.
  glm::vec2 windowToViewport(glm::vec2 window) const;
  // A window pixel position in reference pixels.
  glm::vec2 windowToReference(glm::vec2 window) const;
};

}  // namespace engine

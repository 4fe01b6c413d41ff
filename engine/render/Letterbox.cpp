/*
 * Fits a reference resolution into a window and maps window points into the result.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(int windowWidth, int windowHeight, int refWidth, int refHeight) {
  Letterbox box;
  if (windowWidth <= 0 || windowHeight <= 0 || refWidth <= 0 || refHeight <= 0) return box;
  // The smaller ratio lets both sides fit: 1280x720 in 1000x1000 takes 0.78125, giving a 1000x563
  // viewport at y 218.
  box.scale = std::min(float(windowWidth) / float(refWidth), float(windowHeight) / float(refHeight));
  const int w = std::min(windowWidth, int(std::lround(float(refWidth) * box.scale)));
  const int h = std::min(windowHeight, int(std::lround(float(refHeight) * box.scale)));
  box.viewport = {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
  return box;
}

glm::vec2 Letterbox::windowToViewport(glm::vec2 window) const {
  return {window.x - float(viewport.x), window.y - float(viewport.y)};
}

glm::vec2 Letterbox::windowToReference(glm::vec2 window) const {
  // A scale that is not positive counts as 1, which avoids dividing by zero.
  return windowToViewport(window) / (scale > 0.0f ? scale : 1.0f);
}

}  // namespace engine

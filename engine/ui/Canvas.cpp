/*
 * Derives a canvas's scale and its size in units from the window size, and lists the canvas while
 * it is active.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/ActiveComponents.h"

namespace engine {

float Canvas::scaleFor(int width, int height) const {
  float rw = std::max(referenceResolution.x, 1.f), rh = std::max(referenceResolution.y, 1.f);
  // The smaller ratio wins: a 1920 x 720 window with a 1280 x 720 reference gives min(1.5, 1) = 1.
  float s = std::min(float(width) / rw, float(height) / rh);
  // A zero-sized window would give 0, and sizeFor() divides by this.
  return s > 0.f ? s : 1.f;
}

glm::vec2 Canvas::sizeFor(int width, int height) const {
  float s = scaleFor(width, height);
  return {float(std::max(width, 1)) / s, float(std::max(height, 1)) / s};
}

void Canvas::onActivate() { ActiveComponents::join(*this); }

void Canvas::onDeactivate() { ActiveComponents::leave(*this); }

void Canvas::describe(TypeInfo<Canvas>& t) {
  t.name("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine

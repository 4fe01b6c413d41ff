/*
 * Derives the scale from the window height alone: 1920x1080 gives scale 1.5 and 1280x720 reference
 * pixels.
 */
#include "engine/input/ScreenSpace.h"

namespace engine {

ScreenSpace ScreenSpace::of(int windowWidth, int windowHeight) {
  ScreenSpace space;
  if (windowWidth <= 0 || windowHeight <= 0) return space;
  space.scale = float(windowHeight) / kReferenceHeight;
  space.size = {float(windowWidth) / space.scale, kReferenceHeight};
  return space;
}

}  // namespace engine

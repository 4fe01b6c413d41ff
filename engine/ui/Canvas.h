#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// The root of a screen-space user interface. It covers the whole window; its contents are laid
// out in reference-resolution units scaled so that the reference fits the window (a wider
// window gives the canvas more room sideways, a taller one more room upwards).
class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1280.f, 720.f};
  // Canvases draw in increasing order (ties: scene order).
  int sortingOrder = 0;

  // Window pixels per canvas unit for a window of width x height pixels.
  float scaleFor(int width, int height) const;
  // The canvas size in its units for that window.
  glm::vec2 sizeFor(int width, int height) const;

  // Listed by ActiveComponents while active and enabled (the interface overlay draws from it).
  void onActivate() override;
  void onDeactivate() override;
  static void describe(TypeInfo<Canvas>& t);
};

}  // namespace engine

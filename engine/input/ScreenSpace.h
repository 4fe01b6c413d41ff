#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Reference pixels of a screen: 720 of them from top to bottom, as many across as the
// screen's aspect gives (1280 at 16:9, 1680 at 21:9, 960 at 4:3), y down. Pointer and finger
// positions and the on-screen controls use them, so a control keeps its size in any window.
struct ScreenSpace {
  static constexpr float kReferenceHeight = 720.0f;

  glm::vec2 size{1280.0f, 720.0f};  // the screen in reference pixels
  float scale = 1.0f;               // window pixels per reference pixel

  // The space of a window of width x height pixels; an empty window gives 1280x720.
  static ScreenSpace of(int windowWidth, int windowHeight);
  glm::vec2 windowToReference(glm::vec2 window) const { return window / scale; }
  glm::vec2 referenceToWindow(glm::vec2 reference) const { return reference * scale; }
};

}  // namespace engine

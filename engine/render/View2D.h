#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An orthographic 2D view: which part of the world fills the output. World y is up,
// screen y is down; screen coordinates are pixels from the output's (or viewport's)
// top-left corner.
struct View2D {
  glm::vec2 centre{0.0f, 0.0f};  // world point at the middle of the output
  float halfHeight = 5.0f;       // world units from the centre to the top edge
  float rollDegrees = 0.0f;      // camera roll, counter-clockwise; the world turns the other way
  int pixelWidth = 1280;         // output size in pixels
  int pixelHeight = 720;

  // Pixels per world unit (same on both axes).
  float pixelsPerUnit() const;
  // World units from the centre to the left/right edge.
  float halfWidth() const;
  glm::vec2 worldToScreen(glm::vec2 world) const;
  glm::vec2 screenToWorld(glm::vec2 screen) const;
};

}  // namespace engine

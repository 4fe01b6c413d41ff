/*
 * Converts between world units and output pixels by way of camera space, where the roll is undone
 * and the centre is the origin.
 */
#include "engine/render/View2D.h"

#include <cmath>

namespace engine {

// With the defaults, 720 / (2 * 5) gives 72 pixels per unit. The fallback of 1 keeps halfWidth()
// and screenToWorld() from dividing by zero.
float View2D::pixelsPerUnit() const {
  if (halfHeight <= 0.0f || pixelHeight <= 0) return 1.0f;
  return float(pixelHeight) / (2.0f * halfHeight);
}

float View2D::halfWidth() const { return float(pixelWidth) * 0.5f / pixelsPerUnit(); }

glm::vec2 View2D::worldToScreen(glm::vec2 world) const {
  const float rad = rollDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const glm::vec2 d = world - centre;
  // Rotate by -roll into camera space.
  const glm::vec2 cam{c * d.x + s * d.y, -s * d.x + c * d.y};
  const float ppu = pixelsPerUnit();
  return {float(pixelWidth) * 0.5f + cam.x * ppu, float(pixelHeight) * 0.5f - cam.y * ppu};
}

// Undoes worldToScreen() in reverse order: with the default view, (712, 288) becomes camera (1,
// 1), then turns by +roll and shifts by the centre.
glm::vec2 View2D::screenToWorld(glm::vec2 screen) const {
  const float ppu = pixelsPerUnit();
  const glm::vec2 cam{(screen.x - float(pixelWidth) * 0.5f) / ppu, (float(pixelHeight) * 0.5f - screen.y) / ppu};
  const float rad = rollDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  return centre + glm::vec2{c * cam.x - s * cam.y, s * cam.x + c * cam.y};
}

}  // namespace engine

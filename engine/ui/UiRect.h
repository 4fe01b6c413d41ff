#pragma once
#include <glm/vec2.hpp>

namespace engine {

// A rectangle of the user interface in canvas units: `min` is the bottom-left corner, y up.
struct UiRect {
  glm::vec2 min{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 centre() const { return min + size * 0.5f; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

}  // namespace engine

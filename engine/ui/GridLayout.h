#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Places the active children that have a rectangle in cells of a grid with a fixed number of
// columns, filled row by row from the top-left corner of the object's rectangle. The children's
// own anchors and sizes are ignored while they sit in the grid.
class GridLayout : public Component {
 public:
  glm::vec2 cellSize{100.f, 100.f};
  glm::vec2 spacing{0.f, 0.f};
  // Columns per row; values below 1 count as 1.
  int constraintCount = 2;
  // Space kept free at the left and top of the rectangle.
  glm::vec2 padding{0.f, 0.f};

  // Cell `index` (0 is the top-left) inside `parent`.
  UiRect cellRect(const UiRect& parent, int index) const;
  // Height the grid needs for `count` cells, padding included.
  float heightFor(int count) const;

  static void describe(TypeInfo<GridLayout>& t);
};

}  // namespace engine

/*
 * Turns a cell number into a rectangle and a cell count into a height.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>

namespace engine {

UiRect GridLayout::cellRect(const UiRect& parent, int index) const {
  int columns = std::max(constraintCount, 1);
  index = std::max(index, 0);
  // With 2 columns, index 3 is row 1, column 1.
  int row = index / columns, column = index % columns;
  UiRect r;
  r.size = cellSize;
  r.min.x = parent.min.x + padding.x + float(column) * (cellSize.x + spacing.x);
  float top = parent.max().y - padding.y - float(row) * (cellSize.y + spacing.y);
  // Rows go down while y goes up, and min is the bottom edge, so the height comes off the top.
  r.min.y = top - cellSize.y;
  return r;
}

float GridLayout::heightFor(int count) const {
  if (count <= 0) return padding.y;
  int columns = std::max(constraintCount, 1);
  // Rounds up: 5 cells in 2 columns give (5 + 1) / 2 = 3 rows.
  int rows = (count + columns - 1) / columns;
  return padding.y + float(rows) * cellSize.y + float(rows - 1) * spacing.y;
}

void GridLayout::describe(TypeInfo<GridLayout>& t) {
  t.name("GridLayout")
      .field("cellSize", &GridLayout::cellSize)
      .field("spacing", &GridLayout::spacing)
      .field("constraintCount", &GridLayout::constraintCount)
      .field("padding", &GridLayout::padding);
}

}  // namespace engine

#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A line through the points (local units, relative to the offset): one edge for two points, a chain for more.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<glm::vec2> points = {{-0.5f, 0.f}, {0.5f, 0.f}};

  bool localShape(ColliderShape2D& out) const override;
  const char* outlineField() const override { return "points"; }
  static void describe(TypeInfo<EdgeCollider2D>& t);
};

}  // namespace engine

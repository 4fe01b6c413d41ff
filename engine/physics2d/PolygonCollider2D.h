#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A convex polygon of 3 to 8 corners (local units, relative to the offset).
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<glm::vec2> points;

  bool localShape(ColliderShape2D& out) const override;
  const char* outlineField() const override { return "points"; }
  static void describe(TypeInfo<PolygonCollider2D>& t);
};

}  // namespace engine

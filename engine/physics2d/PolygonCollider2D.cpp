/*
 * Builds the polygon's outline by shifting each corner by the offset, and registers its fields.
 */
#include "engine/physics2d/PolygonCollider2D.h"

namespace engine {

bool PolygonCollider2D::localShape(ColliderShape2D& out) const {
  out.kind = ColliderShape2D::Kind::Polygon;
  out.points.clear();
  for (const glm::vec2& p : points) out.points.push_back(offset + p);
  // Fewer than three corners enclose no area.
  return out.points.size() >= 3;
}

void PolygonCollider2D::describe(TypeInfo<PolygonCollider2D>& t) {
  t.name("PolygonCollider2D");
  describeColliderFields(t);
  t.field("points", &PolygonCollider2D::points);
}

}  // namespace engine

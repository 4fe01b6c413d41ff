/*
 * Turns the points into an open line shifted by the offset, refusing fewer than two.
 */
#include "engine/physics2d/EdgeCollider2D.h"

namespace engine {

bool EdgeCollider2D::localShape(ColliderShape2D& out) const {
  // The fixture may still become a single edge when points lying too close together are merged.
  out.kind = points.size() > 2 ? ColliderShape2D::Kind::Chain : ColliderShape2D::Kind::Edge;
  out.points.clear();
  for (const glm::vec2& p : points) out.points.push_back(offset + p);
  return out.points.size() >= 2;
}

void EdgeCollider2D::describe(TypeInfo<EdgeCollider2D>& t) {
  t.name("EdgeCollider2D");
  describeColliderFields(t);
  t.field("points", &EdgeCollider2D::points);
}

}  // namespace engine

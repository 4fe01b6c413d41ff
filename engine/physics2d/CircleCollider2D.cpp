/*
 * Hands over the offset as centre and the radius unscaled; scale is applied when the fixture's
 * shape is computed.
 */
#include "engine/physics2d/CircleCollider2D.h"

namespace engine {

bool CircleCollider2D::localShape(ColliderShape2D& out) const {
  out.kind = ColliderShape2D::Kind::Circle;
  out.center = offset;
  out.radius = radius;
  return true;
}

void CircleCollider2D::describe(TypeInfo<CircleCollider2D>& t) {
  t.name("CircleCollider2D");
  describeColliderFields(t);
  t.field("radius", &CircleCollider2D::radius);
}

}  // namespace engine

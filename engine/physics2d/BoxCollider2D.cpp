/*
 * Gives a rectangle as four polygon corners, counter-clockwise for a positive size.
 */
#include "engine/physics2d/BoxCollider2D.h"

namespace engine {

bool BoxCollider2D::localShape(ColliderShape2D& out) const {
  glm::vec2 h = size * 0.5f;
  out.kind = ColliderShape2D::Kind::Polygon;
  // Size (2, 1) at offset (3, 0) gives (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
  out.points = {offset + glm::vec2(-h.x, -h.y), offset + glm::vec2(h.x, -h.y), offset + glm::vec2(h.x, h.y),
                offset + glm::vec2(-h.x, h.y)};
  return true;
}

void BoxCollider2D::describe(TypeInfo<BoxCollider2D>& t) {
  t.name("BoxCollider2D");
  describeColliderFields(t);
  t.field("size", &BoxCollider2D::size);
}

}  // namespace engine

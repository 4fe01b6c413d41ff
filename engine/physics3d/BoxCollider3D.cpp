#include "engine/physics3d/BoxCollider3D.h"

#include <btBulletCollisionCommon.h>

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider3D::makeShape() const {
  return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

void BoxCollider3D::fitShape(btCollisionShape& shape, const glm::vec3& scale) const {
  // The unit box scaled: no new shape when the size or the object's scale changes.
  const glm::vec3 s = glm::clamp(glm::abs(size) * scale, glm::vec3(1e-4f), glm::vec3(1e5f));
  shape.setLocalScaling(btVector3(s.x, s.y, s.z));
}

void BoxCollider3D::describe(TypeInfo<BoxCollider3D>& t) {
  t.name("BoxCollider3D");
  describeCollider3DFields(t);
  t.field("size", &BoxCollider3D::size);
}

}  // namespace engine

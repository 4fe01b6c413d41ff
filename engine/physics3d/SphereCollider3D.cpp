/*
 * Gives a collider a Bullet sphere, made at a fixed size and then resized in place from the radius
 * and scale.
 */
#include "engine/physics3d/SphereCollider3D.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider3D::makeShape() const { return std::make_unique<btSphereShape>(0.5f); }

void SphereCollider3D::fitShape(btCollisionShape& shape, const glm::vec3& scale) const {
  const float largest = std::max({scale.x, scale.y, scale.z});
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; a zero radius becomes 1e-4.
  static_cast<btSphereShape&>(shape).setUnscaledRadius(std::clamp(radius * largest, 1e-4f, 1e5f));
}

void SphereCollider3D::describe(TypeInfo<SphereCollider3D>& t) {
  t.name("SphereCollider3D");
  describeCollider3DFields(t);
  t.field("radius", &SphereCollider3D::radius, 0.f, 1e5f);
}

}  // namespace engine

#pragma once
#include <memory>

#include "engine/physics3d/Collider3D.h"

namespace engine {

// A sphere of `radius` (local units, 0 to 1e5) around the centre; the largest scale axis scales it.
class SphereCollider3D : public Collider3D {
 public:
  float radius = 0.5f;

  static void describe(TypeInfo<SphereCollider3D>& t);

 protected:
  std::unique_ptr<btCollisionShape> makeShape() const override;
  void fitShape(btCollisionShape& shape, const glm::vec3& scale) const override;
};

}  // namespace engine

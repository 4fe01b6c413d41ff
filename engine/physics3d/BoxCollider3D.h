#pragma once
#include <memory>

#include "engine/physics3d/Collider3D.h"

namespace engine {

// A box of `size` (local units, each side; held within 1e-4 and 1e5 after scaling) around the
// centre, scaled with its object.
class BoxCollider3D : public Collider3D {
 public:
  glm::vec3 size{1.f};

  static void describe(TypeInfo<BoxCollider3D>& t);

 protected:
  std::unique_ptr<btCollisionShape> makeShape() const override;
  void fitShape(btCollisionShape& shape, const glm::vec3& scale) const override;
};

}  // namespace engine

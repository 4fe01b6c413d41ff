#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A circle of radius (local units) around the offset; the larger scale axis scales it.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  bool localShape(ColliderShape2D& out) const override;
  const char* outlineField() const override { return "radius"; }
  static void describe(TypeInfo<CircleCollider2D>& t);
};

}  // namespace engine

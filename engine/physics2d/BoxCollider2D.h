#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A rectangle of size (local units) around the offset.
class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 size{1.f};

  bool localShape(ColliderShape2D& out) const override;
  const char* outlineField() const override { return "size"; }
  static void describe(TypeInfo<BoxCollider2D>& t);
};

}  // namespace engine

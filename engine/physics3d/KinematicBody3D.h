#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Marks an object whose 3D colliders (on it and its children) are moved by a component, not by
// the physics: such colliders meet the still ones and each other. Nothing else about it moves.
class KinematicBody3D : public Component {
 public:
  static void describe(TypeInfo<KinematicBody3D>& t);
};

}  // namespace engine

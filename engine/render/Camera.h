#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

// An orthographic view looking down the z axis from its object's position and roll.
class Camera : public Component {
 public:
  // Half the view's height in world units.
  float orthographicSize = 5.f;

  // The main camera: the first enabled camera on an active object tagged "MainCamera".
  static Camera* main(const World& world) {
    for (SceneObject* o : world.findAllWithTag("MainCamera"))
      for (Camera* c : o->getComponents<Camera>())
        if (c->enabled()) return c;
    return nullptr;
  }

  static void describe(TypeInfo<Camera>& t) { t.name("Camera").field("orthographicSize", &Camera::orthographicSize); }
};

}  // namespace engine

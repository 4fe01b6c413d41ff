#include "game/camera_fx/SelfTurn.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"

void turnAboutOwnAxis(engine::SceneObject& object, const glm::vec3& axis, float degrees) {
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), axis);
  // Renormalised so thousands of small turns do not let the rotation drift off unit length.
  object.setLocalRotation(glm::normalize(object.localRotation() * turn));
}

#pragma once
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

// Turns `object` by `degrees` about one of its own (local) axes, after its present rotation.
void turnAboutOwnAxis(engine::SceneObject& object, const glm::vec3& axis, float degrees);

/*
 * Converts points between world and window through a View2D rebuilt from the object's current
 * transform on each call, and picks the main camera from the registry list that cameras join and
 * leave on activation changes.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ActiveComponents.h"

namespace engine {

View2D Camera::viewFor(const SDL_Rect& port) const {
  View2D v;
  glm::vec3 p = object().position();
  v.centre = {p.x, p.y};
  // Zero, negative and NaN sizes all fail this test and become 1e-4, so the half height stays
  // positive.
  v.halfHeight = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  v.rollDegrees = object().eulerAngles().z;
  v.pixelWidth = port.w > 0 ? port.w : 1;
  v.pixelHeight = port.h > 0 ? port.h : 1;
  return v;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  View2D v = viewFor(viewport);
  glm::vec2 s = v.worldToScreen({world.x, world.y});
  // z becomes the offset from the camera, which screenToWorldPoint adds back: camera z -10 and
  // world z 0 give 10.
  return {s.x + float(viewport.x), s.y + float(viewport.y), world.z - object().position().z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  View2D v = viewFor(viewport);
  glm::vec2 w = v.screenToWorld({screen.x - float(viewport.x), screen.y - float(viewport.y)});
  return {w.x, w.y, object().position().z + screen.z};
}

Camera* Camera::main(const World& world) {
  auto* registry = world.service<ActiveComponents>();
  if (!registry) return nullptr;
  Camera* lowest = nullptr;
  for (Camera* c : registry->list<Camera>()) {
    if (c->object().tag == "MainCamera") return c;
    // Keep looping after a candidate is found, since a tagged camera later in the list still wins.
    if (!lowest || c->depth < lowest->depth) lowest = c;
  }
  return lowest;
}

void Camera::onActivate() { ActiveComponents::join(*this); }

void Camera::onDeactivate() { ActiveComponents::leave(*this); }

void Camera::describe(TypeInfo<Camera>& t) {
  t.name("Camera")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth);
}

}  // namespace engine

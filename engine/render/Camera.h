#pragma once
#include <SDL_rect.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/View2D.h"

namespace engine {

class World;

// An orthographic view from its object: the object's position is the centre of the view and
// its z rotation the roll. Screen points are window pixels from the top-left, y down (as the
// pointer), inside the viewport the renderer last drew this camera into.
class Camera : public Component {
 public:
  // Half the view height in world units.
  float orthographicSize = 5.f;
  // Fills the view before anything is drawn.
  Color backgroundColor{0.42f, 0.77f, 1.f, 1.f};
  // Of several cameras without the "MainCamera" tag, the lowest depth is main.
  int depth = 0;

  // The view for an output of `viewport` pixels.
  View2D viewFor(const SDL_Rect& viewport) const;
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  // Where the camera was drawn (set by the renderer each frame; 1280x720 at 0,0 before).
  SDL_Rect viewport{0, 0, 1280, 720};

  // The enabled camera on an active object tagged "MainCamera", else the enabled camera with
  // the lowest depth (the first in scene order of equals); null when there is none. Reads the
  // cameras listed by ActiveComponents.
  static Camera* main(const World& world);

  void onActivate() override;
  void onDeactivate() override;

  static void describe(TypeInfo<Camera>& t);
};

}  // namespace engine

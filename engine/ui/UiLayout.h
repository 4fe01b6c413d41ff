#pragma once
#include <SDL_rect.h>
#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

class SceneObject;
class Canvas;

// Where user-interface objects are for a window of a given size, computed from the object
// tree on demand (no cached layout to go stale when objects move or switch on and off).
class UiLayout {
 public:
  // The canvas holding `object` (on itself or the nearest ancestor), or null.
  static Canvas* canvasOf(const SceneObject& object);
  // The rectangle of `object` in canvas units. Objects without a rectangle fill their
  // parent's; an object outside any canvas gets the reference 1280x720 area.
  static UiRect rectOf(const SceneObject& object, int width, int height);
  // The rectangle of a child whose parent's rectangle is `parentRect` (grid cells included).
  static UiRect childRect(const SceneObject& child, const UiRect& parentRect);
  // A canvas rectangle in window pixels (y down), for a canvas of `scale` pixels per unit.
  static SDL_FRect toScreen(const UiRect& rect, float scale, int height);
  // A window pixel position (y down) in canvas units.
  static glm::vec2 fromScreen(glm::vec2 screen, float scale, int height);
  // Product of the alpha of every canvas group on the object and its ancestors.
  static float alphaOf(const SceneObject& object);
  // False when a canvas group on the object or an ancestor is not interactable.
  static bool interactableOf(const SceneObject& object);
  // False when a canvas group on the object or an ancestor lets presses through.
  static bool blocksRaycastsOf(const SceneObject& object);
};

}  // namespace engine

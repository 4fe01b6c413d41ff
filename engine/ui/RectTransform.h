#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Places a user-interface object in its parent's rectangle. Anchors (0..1 of the parent, from
// its bottom-left) give the reference box; the rectangle is that box grown by `sizeDelta`, its
// pivot placed `anchoredPosition` away from the anchors' point. Units are canvas units
// (reference-resolution pixels), y up.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.f, 0.f};
  glm::vec2 sizeDelta{100.f, 100.f};

  // This rectangle inside `parent`.
  UiRect rectIn(const UiRect& parent) const;
  // Width and height the rectangle would have in `parent`.
  glm::vec2 sizeIn(const UiRect& parent) const { return rectIn(parent).size; }

  static void describe(TypeInfo<RectTransform>& t);
};

}  // namespace engine

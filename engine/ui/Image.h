#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRef.h"

namespace engine {

// A sprite (or a plain colour when `sprite` is empty) filling the object's rectangle.
class Image : public Component {
 public:
  SpriteRef sprite;
  Color color;
  // Keeps the sprite's proportions inside the rectangle.
  bool preserveAspect = false;
  // False: pointer presses pass through.
  bool raycastTarget = true;

  static void describe(TypeInfo<Image>& t);
};

}  // namespace engine

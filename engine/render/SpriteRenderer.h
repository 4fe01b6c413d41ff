#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Draws a sprite at its object's transform. The component's enabled flag shows or hides it.
class SpriteRenderer : public Component {
 public:
  // Sprite name from content/sprites/sprites.json; empty draws nothing.
  std::string sprite;
  // Tint (the material colour).
  Color color;
  // Sorting layer by name (project sortingLayers) and the order within it.
  std::string sortingLayer = "Default";
  int orderInLayer = 0;
  bool flipX = false;

  static void describe(TypeInfo<SpriteRenderer>& t) {
    t.name("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("orderInLayer", &SpriteRenderer::orderInLayer)
        .field("flipX", &SpriteRenderer::flipX);
  }
};

}  // namespace engine

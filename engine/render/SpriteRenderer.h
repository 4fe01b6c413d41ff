#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRef.h"

namespace engine {

struct Sprite;
class SpriteLibrary;

// Draws one sprite at its object's transform. A negative x (or y) scale mirrors it, as flipX
// (flipY) does; both together cancel.
class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() : Drawable(Kind::Sprite) {}

  // Sprite name from the sprite manifest; empty draws nothing.
  SpriteRef sprite;
  // Material colour: multiplies the sprite, alpha fades it.
  Color color;
  // Sorting layer name from project.json; an unknown name draws in the first layer.
  std::string sortingLayer = "Default";
  // Order within the sorting layer (higher is in front).
  int orderInLayer = 0;
  bool flipX = false;
  bool flipY = false;

  // The sprite for `sprite` in `library`, looked up again only when the name or library changed.
  const Sprite* resolve(SpriteLibrary& library);

  static void describe(TypeInfo<SpriteRenderer>& t);

 private:
  std::string resolvedName_;
  SpriteLibrary* resolvedLibrary_ = nullptr;
  const Sprite* resolved_ = nullptr;
};

}  // namespace engine

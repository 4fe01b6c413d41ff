/*
 * Resolves a renderer's sprite name to a library sprite, remembering the pointer between calls,
 * and registers the editable fields by name.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/SpriteLibrary.h"

namespace engine {

const Sprite* SpriteRenderer::resolve(SpriteLibrary& library) {
  if (sprite.empty()) return nullptr;
  // Holding the pointer relies on the library keeping it valid through re-rasterisation; comparing
  // names catches direct assignment to the public field.
  if (resolved_ == nullptr || resolvedLibrary_ != &library || resolvedName_ != sprite.name) {
    resolved_ = &library.sprite(sprite.name);
    resolvedLibrary_ = &library;
    resolvedName_ = sprite.name;
  }
  return resolved_;
}

void SpriteRenderer::describe(TypeInfo<SpriteRenderer>& t) {
  t.name("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("sortingLayer", &SpriteRenderer::sortingLayer)
      .field("orderInLayer", &SpriteRenderer::orderInLayer)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}

}  // namespace engine

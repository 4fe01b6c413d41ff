#pragma once

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {

// A drawable picture: part of a texture with a size in the world and a pivot.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;  // never null for sprites handed out by SpriteLibrary
  SDL_Rect source{0, 0, 0, 0};       // texture pixels used
  // The part of `source` outside which every pixel is fully transparent (with a margin for
  // filtering): world drawing with geometry fills only this part. Empty means all of `source`.
  SDL_Rect visible{0, 0, 0, 0};
  glm::vec2 size{1.0f, 1.0f};   // world units
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left; the point placed at the position
  bool isPlaceholder = false;   // true when drawn as the checker because loading failed
};

}  // namespace engine

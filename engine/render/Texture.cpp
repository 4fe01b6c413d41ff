/*
 * Ties an SDL texture's lifetime to an object: fromSurface uploads pixels, then the constructor
 * takes the handle and caches its size.
 */
#include "engine/render/Texture.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

Texture::Texture(SDL_Texture* texture) : texture_(texture) {
  if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &width_, &height_);
}

Texture::~Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Renderer* renderer, SDL_Surface* surface, Log& log) {
  if (!renderer || !surface) {
    log.error("Texture: no renderer or surface to upload");
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (!texture) {
    log.error("Texture: cannot upload " + std::to_string(surface->w) + "x" + std::to_string(surface->h) +
              " surface: " + SDL_GetError());
    return nullptr;
  }
  // Set explicitly because SDL otherwise carries over the surface's own blend mode, which may
  // ignore alpha.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // From here the shared pointer's last owner destroys the texture.
  return std::make_shared<Texture>(texture);
}

}  // namespace engine

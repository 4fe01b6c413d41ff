/*
 * Turns image files into shared textures, keeping one per path and requested pixel size. Both
 * loaders look up the key, decode to a surface, upload it, free the surface and store the result.
 * A failure stores the placeholder under the same key, so repeated calls neither read the file nor
 * log again until releaseUnused() drops that entry.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/SvgRasterizer.h"

#include <SDL_image.h>

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}

std::shared_ptr<Texture> TextureCache::makePlaceholder(SDL_Renderer* renderer, Log& log) {
  constexpr int kSize = 16, kCell = 4;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Cells are 4 pixels wide: x=4, y=0 gives 1 + 0, odd, so black; x=4, y=4 gives 2, so
      // magenta.
      const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
      // The pitch is in bytes and may include row padding, so the row stride in pixels is pitch /
      // 4, not kSize.
      pixels[y * (surface->pitch / 4) + x] = magenta ? 0xFFFF00FFu : 0xFF000000u;
    }
  }
  auto texture = Texture::fromSurface(renderer, surface, log);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureScaleMode(texture->sdl(), SDL_ScaleModeNearest);
  return texture;
}

std::shared_ptr<Texture> TextureCache::placeholder() {
  if (!placeholder_) placeholder_ = makePlaceholder(renderer_, log_);
  return placeholder_;
}

// Compares pointers, so a checker built separately by makePlaceholder() does not count, and
// neither does null.
bool TextureCache::isPlaceholder(const std::shared_ptr<Texture>& texture) const {
  return texture && texture == placeholder_;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& path) {
  const Key key{path, 0, 0};
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  std::shared_ptr<Texture> texture;
  if (SDL_Surface* surface = IMG_Load(path.c_str())) {
    texture = Texture::fromSurface(renderer_, surface, log_);
    SDL_FreeSurface(surface);
  } else {
    log_.error(path + ": cannot load image: " + IMG_GetError());
  }
  // The result is still null when the placeholder cannot be created either.
  if (!texture) texture = placeholder();
  textures_[key] = texture;
  return texture;
}

std::shared_ptr<Texture> TextureCache::loadSvg(const std::string& path, int pixelWidth, int pixelHeight) {
  const Key key{path, pixelWidth, pixelHeight};
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  std::shared_ptr<Texture> texture;
  SvgRasterizer svg;
  if (!svg.load(path, SvgRasterizer::Check::SizeOnly)) {  // rasterising reports a broken drawing
    log_.error(svg.error());
  } else if (SDL_Surface* surface = svg.rasterize(pixelWidth, pixelHeight, log_)) {
    texture = Texture::fromSurface(renderer_, surface, log_);
    SDL_FreeSurface(surface);
  }
  if (!texture) texture = placeholder();
  textures_[key] = texture;
  return texture;
}

// A use count of 1 means the map holds the last reference. The placeholder needs its own test
// because placeholder_ holds it too, which keeps its count above 1.
void TextureCache::releaseUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Failed entries go too: a later load tries the file again.
    if (it->second.use_count() == 1 || it->second == placeholder_) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine

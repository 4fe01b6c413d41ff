#include "engine/render/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

PixelImage::PixelImage(int width, int height, uint32_t fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(size_t(width_) * size_t(height_), fill) {}

PixelImage PixelImage::fromSurface(SDL_Surface* surface) {
  if (!surface) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "PixelImage: cannot convert surface: %s", SDL_GetError());
    return {};
  }
  PixelImage image(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    std::memcpy(&image.pixels_[size_t(y) * size_t(argb->w)],
                static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch), size_t(argb->w) * 4);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return image;
}

uint32_t PixelImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void PixelImage::set(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = argb;
}

bool PixelImage::savePng(const std::string& path) const {
  if (isEmpty()) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: cannot save an empty image", path.c_str());
    return false;
  }
  // The surface borrows our pixels; IMG_SavePNG only reads them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels_.data()), width_, height_, 32,
                                                            width_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: cannot wrap pixels: %s", path.c_str(), SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: cannot write PNG: %s", path.c_str(), IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine

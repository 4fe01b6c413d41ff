#include "engine/render/PixelImage.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

PixelImage::PixelImage(int width, int height, uint32_t fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(size_t(width_) * size_t(height_), fill) {}

PixelImage PixelImage::fromSurface(SDL_Surface* surface, Log& log) {
  if (!surface) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    log.error(std::string("PixelImage: cannot convert surface: ") + SDL_GetError());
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

bool PixelImage::savePng(const std::string& path, Log& log) const {
  if (isEmpty()) {
    log.error(path + ": cannot save an empty image");
    return false;
  }
  // The surface borrows our pixels; IMG_SavePNG only reads them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels_.data()), width_, height_, 32,
                                                            width_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log.error(path + ": cannot wrap pixels: " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) log.error(path + ": cannot write PNG: " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine

#include "engine/render/SvgRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/io/RegularFile.h"
#include "engine/log/Log.h"

namespace engine {

bool SvgRasterizer::load(const std::string& path) {
  // Sprites are a few KB; a larger file (or a FIFO or device in its place) is refused unread.
  constexpr std::size_t kMaxFileBytes = 16u << 20;
  std::string text, problem;
  RegularFile::Result read = RegularFile::read(path, kMaxFileBytes, &text, &problem);
  if (read != RegularFile::Result::Read) {
    naturalSize_ = {0, 0};
    error_ = path + ": cannot open SVG file" + (read == RegularFile::Result::Missing ? std::string() : ": " + problem);
    return false;
  }
  return loadFromMemory(std::move(text), path);
}

bool SvgRasterizer::loadFromMemory(std::string data, const std::string& name) {
  data_ = std::move(data);
  name_ = name;
  error_.clear();
  naturalSize_ = {0, 0};
  const size_t open = data_.find("<svg");
  if (open == std::string::npos) {
    error_ = name + ": not an SVG document (no <svg> element)";
    return false;
  }
  // SDL_image leaks on a cut-off <svg> tag; catch that case here with a clearer message.
  if (data_.find('>', open) == std::string::npos) {
    error_ = name + ": the <svg> tag is not closed (file cut short?)";
    return false;
  }
  // Rasterising at the natural size is how SDL_image tells us that size.
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), int(data_.size()));
  SDL_Surface* surface = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    error_ = name + ": cannot parse SVG: " + IMG_GetError();
    return false;
  }
  naturalSize_ = {surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (naturalSize_.x <= 0 || naturalSize_.y <= 0) {
    error_ = name + ": SVG has no size";
    naturalSize_ = {0, 0};
    return false;
  }
  return true;
}

SDL_Surface* SvgRasterizer::rasterize(int pixelWidth, int pixelHeight, Log& log) const {
  if (!isLoaded()) {
    log.error("SvgRasterizer: nothing loaded to rasterise");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), int(data_.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, pixelWidth, pixelHeight) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    log.error(name_ + ": cannot rasterise at " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) + ": " +
              IMG_GetError());
  }
  return surface;
}

}  // namespace engine

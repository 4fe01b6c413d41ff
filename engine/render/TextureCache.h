#pragma once

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine {

// Loads image files into textures once and hands out shared references. A file that
// cannot be loaded is logged once (file named) and answered with the placeholder.
class TextureCache {
 public:
  // Load failures are error lines of `log`.
  TextureCache(SDL_Renderer* renderer, Log& log);

  // Any image SDL_image reads, at its own size (SVG at its natural size).
  std::shared_ptr<Texture> load(const std::string& path);
  // An SVG rasterised at pixelWidth x pixelHeight (0 on one side keeps the aspect).
  std::shared_ptr<Texture> loadSvg(const std::string& path, int pixelWidth, int pixelHeight);
  // Magenta/black checker drawn in place of anything that failed to load.
  std::shared_ptr<Texture> placeholder();
  // True when `texture` is the placeholder.
  bool isPlaceholder(const std::shared_ptr<Texture>& texture) const;

  // Drops textures nobody else holds (e.g. after a level change or re-rasterising).
  void releaseUnused();
  size_t size() const { return textures_.size(); }

  // Builds a fresh checker texture; also used by other caches.
  static std::shared_ptr<Texture> makePlaceholder(SDL_Renderer* renderer, Log& log);

 private:
  using Key = std::tuple<std::string, int, int>;

  SDL_Renderer* renderer_;
  Log& log_;
  std::map<Key, std::shared_ptr<Texture>> textures_;
  std::shared_ptr<Texture> placeholder_;
};

}  // namespace engine

#pragma once

#include "engine/io/CacheFolder.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRasterizer.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Sprites named in a JSON manifest:
//   {"sprites": {"<name>": {"file": "<relative>.svg", "pixelsPerUnit": 100, "pivot": [0.5, 0.5]}}}
// "file" is relative to the manifest's folder; pixelsPerUnit (default 100) is SVG user
// units per world unit; pivot defaults to the centre. SVGs are rasterised for the
// current view scale and again when it changes a lot, so they stay crisp. A sprite
// whose file is missing or broken is logged once (file named) and drawn as a checker.
// The rasterised sprites are packed into a few large textures (atlas pages), so a batch of
// different sprites is one draw; a sprite too large for a page has a texture of its own.
class SpriteLibrary {
 public:
  // `pixelsPerWorldUnit`: the view scale the first rasterisation is made for. Errors are
  // error lines of `log`.
  SpriteLibrary(SDL_Renderer* renderer, Log& log, float pixelsPerWorldUnit = 72.0f);

  // Adds every sprite of the manifest. False when the manifest itself cannot be read
  // (nothing added); single bad sprites still load as placeholders and return true.
  bool loadManifest(const std::string& path);
  // Adds or replaces one sprite from an SVG file. False (and a placeholder) on failure.
  bool addSvg(const std::string& name, const std::string& path, float pixelsPerUnit = 100.0f,
              glm::vec2 pivot = {0.5f, 0.5f});

  bool has(const std::string& name) const;
  // The sprite called `name`; the placeholder when unknown (logged once per name). The
  // reference stays valid, and follows re-rasterisation, until the library dies.
  const Sprite& sprite(const std::string& name);

  // Called when the view's pixels per world unit change (window resize, zoom). Sprites
  // are rasterised and packed again when the scale moved by more than `tolerance` (a factor).
  void setViewScale(float pixelsPerWorldUnit, float tolerance = 1.25f);
  float viewScale() const { return viewScale_; }

  // The side of an atlas page in pixels (smaller when the renderer cannot hold that much).
  int pageSide() const { return pageSide_; }
  // Textures the sprites are drawn from now: atlas pages plus sprites of their own.
  std::size_t textureCount() const;
  // Counts the rasterisations: changes whenever the sprites' textures are made again.
  long generation() const { return generation_; }

  // Keeps rasterised sprites in `folder` (made when needed), under a key of the SVG's text, the
  // pixel size and the rasteriser's version, and reads them back from there; empty: no disk
  // cache. Takes effect from the next rasterisation.
  void setCacheFolder(std::string folder) { cache_ = CacheFolder(std::move(folder)); }
  // Sprites rasterised, and read back from the disk cache, so far.
  int rasterisedCount() const { return stats_.rasterised.load(); }
  int cacheReadCount() const { return stats_.cacheReads.load(); }

 private:
  struct Entry {
    Sprite sprite;
    SvgRasterizer svg;
    float pixelsPerUnit = 100.0f;
    float rasterScale = 0.0f;  // pixels per SVG unit of the current texture
  };

  void reportError(const std::string& message);
  // Adds or replaces an entry; with `pack` the atlas is built again at once.
  bool addEntry(const std::string& name, const std::string& path, float pixelsPerUnit, glm::vec2 pivot, bool pack);
  // Rasterises every loaded SVG for the view scale and packs them into fresh pages.
  void rebuild();
  void makePlaceholder(Entry& entry);
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
  // A sprite's pixels in ARGB; read from the disk cache, the surface is over the mapped file.
  struct CachedPixels {
    CacheFolder::Payload file;
    SurfacePtr surface;
  };
  // The pixels of `entry` rasterised at `size`: from the disk cache when it holds them, else
  // rasterised (and kept there). No surface, and *error set, when the SVG does not rasterise.
  // Runs on several threads at once.
  CachedPixels pixelsOf(const Entry& entry, glm::ivec2 size, std::string* error);

  SDL_Renderer* renderer_;
  Log& log_;
  float viewScale_;
  std::shared_ptr<Texture> placeholderTexture_;
  std::map<std::string, std::unique_ptr<Entry>> entries_;
  Sprite missing_;
  std::set<std::string> reportedMissing_;
  int pageSide_ = 2048;
  long generation_ = 0;
  CacheFolder cache_;
  struct Stats {
    std::atomic<int> rasterised{0};
    std::atomic<int> cacheReads{0};
  } stats_;
};

}  // namespace engine

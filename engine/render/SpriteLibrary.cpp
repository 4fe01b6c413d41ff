#include "engine/render/SpriteLibrary.h"

#include "engine/render/TextureCache.h"

#include "engine/io/RegularFile.h"

#include <nlohmann/json.hpp>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

namespace engine {

namespace {

constexpr int kGutter = 1;  // transparent pixels around each packed sprite: no bleeding when filtered
// Threads that rasterise sprites at once, the calling one included.
constexpr std::size_t kRasterThreads = 4;
// What a cached sprite file holds: its width and height, then its ARGB pixels row by row.
constexpr std::string_view kCacheTag = "VLRARGB1";

// Rows of sprites, tallest first: simple, and close to tight for sprites of similar heights.
struct ShelfPacker {
  int side;
  int x = 0, y = 0, rowHeight = 0;
  bool place(int w, int h, SDL_Point* at) {
    if (w > side || h > side) return false;
    if (x + w > side) {
      y += rowHeight;
      x = 0;
      rowHeight = 0;
    }
    if (y + h > side) return false;
    *at = {x, y};
    x += w;
    rowHeight = std::max(rowHeight, h);
    usedWidth = std::max(usedWidth, x);
    return true;
  }
  int usedWidth = 0;
  int usedHeight() const { return y + rowHeight; }
};

// Pixels kept around the non-transparent part of a sprite: a filtered sample reaches one texel
// beyond its own, so outside this margin a drawn pixel would only blend in full transparency.
constexpr int kVisibleMargin = 2;

// The smallest rectangle of `surface` outside which every pixel has alpha 0, grown by
// kVisibleMargin and kept inside the surface; the whole surface when it has no alpha or no
// visible pixel (a wholly transparent sprite is rare and drawing it whole is still right).
SDL_Rect visiblePart(SDL_Surface* surface) {
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!surface->format->Amask || SDL_LockSurface(surface) != 0) return whole;
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  const int bytes = surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 pixel = 0;
      SDL_memcpy(&pixel, row + std::ptrdiff_t(x) * bytes, std::size_t(std::min(bytes, 4)));
      if ((pixel & surface->format->Amask) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  SDL_UnlockSurface(surface);
  if (x1 < 0) return whole;
  x0 = std::max(0, x0 - kVisibleMargin);
  y0 = std::max(0, y0 - kVisibleMargin);
  x1 = std::min(surface->w - 1, x1 + kVisibleMargin);
  y1 = std::min(surface->h - 1, y1 + kVisibleMargin);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Runs job(0) .. job(count - 1) on a few threads and returns when all are done.
void runJobs(std::size_t count, const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
#ifndef __EMSCRIPTEN__
  // The browser build has no threads: everything runs on the calling one.
  const std::size_t threads =
      std::min<std::size_t>({kRasterThreads, std::max(1u, std::thread::hardware_concurrency()), count});
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer helpers: the calling thread does the rest
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
#else
  work();
#endif
}

}  // namespace

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, Log& log, float pixelsPerWorldUnit)
    : renderer_(renderer), log_(log), viewScale_(pixelsPerWorldUnit > 0.0f ? pixelsPerWorldUnit : 72.0f) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    pageSide_ = std::min({pageSide_, info.max_texture_width, info.max_texture_height});
  placeholderTexture_ = TextureCache::makePlaceholder(renderer_, log_);
  missing_.name = "<missing>";
  missing_.texture = placeholderTexture_;
  missing_.source = {0, 0, placeholderTexture_ ? placeholderTexture_->width() : 0,
                     placeholderTexture_ ? placeholderTexture_->height() : 0};
  missing_.isPlaceholder = true;
}

void SpriteLibrary::reportError(const std::string& message) { log_.error(message); }

bool SpriteLibrary::loadManifest(const std::string& path) {
  // The manifest is some 12 KB; a larger file is refused unread.
  constexpr std::size_t kMaxManifestBytes = 16u << 20;
  std::string text, error;
  RegularFile::Result read = RegularFile::read(path, kMaxManifestBytes, &text, &error);
  if (read != RegularFile::Result::Read) {
    reportError(path + ": cannot open sprite manifest" +
                (read == RegularFile::Result::Missing ? std::string() : ": " + error));
    return false;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    reportError(path + ": sprite manifest is not valid JSON: " + e.what());
    return false;
  }
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
    reportError(path + ": expected an object with a \"sprites\" object");
    return false;
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (const auto& [name, def] : doc["sprites"].items()) {
    const std::string where = path + ": sprites." + name;
    if (!def.is_object() || !def.contains("file") || !def["file"].is_string()) {
      reportError(where + ".file: expected a string, got " +
                  (def.is_object() && def.contains("file") ? def["file"].dump() : std::string("nothing")));
      auto entry = std::make_unique<Entry>();
      entry->sprite.name = name;
      makePlaceholder(*entry);
      entries_[name] = std::move(entry);
      continue;
    }
    float ppu = 100.0f;
    if (def.contains("pixelsPerUnit")) {
      const auto& v = def["pixelsPerUnit"];
      if (v.is_number() && v.get<double>() > 0.0 && v.get<double>() <= 1e6) {
        ppu = v.get<float>();
      } else {
        reportError(where + ".pixelsPerUnit: expected a positive number up to 1e6, got " + v.dump());
      }
    }
    glm::vec2 pivot{0.5f, 0.5f};
    if (def.contains("pivot")) {
      const auto& v = def["pivot"];
      auto sane = [](const nlohmann::json& x) { return x.is_number() && std::fabs(x.get<double>()) <= 1e6; };
      if (v.is_array() && v.size() == 2 && sane(v[0]) && sane(v[1])) {
        pivot = {v[0].get<float>(), v[1].get<float>()};
      } else {
        reportError(where + ".pivot: expected [x, y] numbers up to 1e6 either way, got " + v.dump());
      }
    }
    addEntry(name, (folder / def["file"].get<std::string>()).string(), ppu, pivot, false);
  }
  rebuild();
  return true;
}

bool SpriteLibrary::addSvg(const std::string& name, const std::string& path, float pixelsPerUnit, glm::vec2 pivot) {
  return addEntry(name, path, pixelsPerUnit, pivot, true);
}

bool SpriteLibrary::addEntry(const std::string& name, const std::string& path, float pixelsPerUnit, glm::vec2 pivot,
                             bool pack) {
  auto entry = std::make_unique<Entry>();
  entry->sprite.name = name;
  entry->sprite.pivot = pivot;
  entry->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  // The drawing is parsed where it is rasterised (on the rasterising threads), or not at all
  // when the disk cache holds its pixels.
  if (!entry->svg.load(path, SvgRasterizer::Check::SizeOnly)) {
    reportError("sprite \"" + name + "\": " + entry->svg.error());
    makePlaceholder(*entry);
  }
  Entry* kept = entry.get();
  // Replace in place so references already handed out see the new sprite.
  if (auto it = entries_.find(name); it != entries_.end()) {
    it->second->sprite = entry->sprite;
    it->second->svg = std::move(entry->svg);
    it->second->pixelsPerUnit = entry->pixelsPerUnit;
    it->second->rasterScale = 0.0f;
    kept = it->second.get();
  } else {
    entries_[name] = std::move(entry);
  }
  if (pack) rebuild();
  return kept->svg.isLoaded() && !kept->sprite.isPlaceholder;
}

void SpriteLibrary::makePlaceholder(Entry& entry) {
  entry.sprite.texture = placeholderTexture_;
  entry.sprite.source = missing_.source;
  entry.sprite.visible = {0, 0, 0, 0};
  entry.sprite.isPlaceholder = true;
  entry.rasterScale = 0.0f;
}

void SpriteLibrary::rebuild() {
  ++generation_;
  // The pixels of every sprite first, several at once (each job has its own surface), then the
  // packing and the pages on this thread.
  struct Raster {
    Entry* entry = nullptr;
    glm::ivec2 size{0, 0};  // asked for; the drawing keeps its shape, so a side may be a pixel off
    CachedPixels pixels;
    std::string error;
    SDL_Rect visible{0, 0, 0, 0};  // in the raster's own pixels
  };
  std::vector<Raster> rasters;
  for (auto& [name, entry] : entries_) {
    if (!entry->svg.isLoaded()) continue;
    const glm::ivec2 natural = entry->svg.naturalSize();
    const float scale = viewScale_ / entry->pixelsPerUnit;
    // A sprite drawn larger than the biggest surface is rasterised at that size, keeping its shape.
    const float largest = float(std::max(natural.x, natural.y)) * scale;
    float pixelScale = scale;
    if (!(largest <= float(SvgRasterizer::kMaxPixelSide)))
      pixelScale = float(SvgRasterizer::kMaxPixelSide) / float(std::max(natural.x, natural.y));
    const int w = std::clamp(int(std::lround(float(natural.x) * pixelScale)), 1, SvgRasterizer::kMaxPixelSide);
    const int h = std::clamp(int(std::lround(float(natural.y) * pixelScale)), 1, SvgRasterizer::kMaxPixelSide);
    entry->sprite.size = glm::vec2(natural) / entry->pixelsPerUnit;
    entry->rasterScale = scale;
    Raster raster;
    raster.entry = entry.get();
    raster.size = {w, h};
    rasters.push_back(std::move(raster));
  }
  runJobs(rasters.size(), [&](std::size_t i) {
    Raster& r = rasters[i];
    r.pixels = pixelsOf(*r.entry, r.size, &r.error);
    if (r.pixels.surface) r.visible = visiblePart(r.pixels.surface.get());
  });
  // Reported here, in the sprites' order, whichever thread met them.
  for (Raster& r : rasters) {
    if (!r.error.empty()) log_.error(r.error);
    if (!r.pixels.surface) makePlaceholder(*r.entry);
  }
  rasters.erase(std::remove_if(rasters.begin(), rasters.end(), [](const Raster& r) { return !r.pixels.surface; }),
                rasters.end());
  std::stable_sort(rasters.begin(), rasters.end(),
                   [](const Raster& a, const Raster& b) { return a.pixels.surface->h > b.pixels.surface->h; });

  auto upload = [&](SDL_Surface* surface) {
    std::shared_ptr<Texture> texture = Texture::fromSurface(renderer_, surface, log_);
    if (texture) SDL_SetTextureScaleMode(texture->sdl(), SDL_ScaleModeLinear);
    return texture;
  };
  auto give = [&](const Raster& raster, const std::shared_ptr<Texture>& texture, SDL_Rect source) {
    Entry& entry = *raster.entry;
    if (!texture) {
      makePlaceholder(entry);
      return;
    }
    entry.sprite.texture = texture;
    entry.sprite.source = source;
    entry.sprite.visible = {source.x + raster.visible.x, source.y + raster.visible.y, raster.visible.w,
                            raster.visible.h};
    entry.sprite.isPlaceholder = false;
  };
  // Places first, then each page is made at the size its sprites use (the last is seldom full).
  struct Placed {
    Raster* raster;
    SDL_Rect rect;
  };
  std::vector<std::vector<Placed>> pages;
  std::vector<SDL_Point> pageSizes;
  ShelfPacker packer{pageSide_};
  for (Raster& r : rasters) {
    SDL_Surface* pixels = r.pixels.surface.get();
    const int w = pixels->w + 2 * kGutter, h = pixels->h + 2 * kGutter;
    if (w > pageSide_ || h > pageSide_) {
      give(r, upload(pixels), SDL_Rect{0, 0, pixels->w, pixels->h});
      r.pixels = {};
      continue;
    }
    SDL_Point at{0, 0};
    if (pages.empty() || !packer.place(w, h, &at)) {
      packer = ShelfPacker{pageSide_};
      packer.place(w, h, &at);
      pages.emplace_back();
      pageSizes.push_back({0, 0});
    }
    pages.back().push_back({&r, SDL_Rect{at.x + kGutter, at.y + kGutter, pixels->w, pixels->h}});
    pageSizes.back() = {packer.usedWidth, packer.usedHeight()};
  }
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SurfacePtr page(SDL_CreateRGBSurfaceWithFormat(0, pageSizes[p].x, pageSizes[p].y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!page) log_.error(std::string("sprites: cannot make an atlas page: ") + SDL_GetError());
    if (page) SDL_FillRect(page.get(), nullptr, 0);
    for (Placed& placed : pages[p]) {
      SDL_Surface* pixels = placed.raster->pixels.surface.get();
      SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
      if (page) SDL_BlitSurface(pixels, nullptr, page.get(), &placed.rect);
      placed.raster->pixels = {};  // its pixels are on the page now
    }
    std::shared_ptr<Texture> texture = page ? upload(page.get()) : nullptr;
    for (Placed& placed : pages[p]) give(*placed.raster, texture, placed.rect);
  }
#ifdef __GLIBC__
  // The rasterising threads' heaps keep what they freed; the textures hold the pixels now.
  malloc_trim(0);
#endif
}

SpriteLibrary::CachedPixels SpriteLibrary::pixelsOf(const Entry& entry, glm::ivec2 size, std::string* error) {
  CachedPixels out;
  std::string name;
  if (cache_.isEnabled()) {
    name = CacheFolder::key(
        {SvgRasterizer::version(), entry.svg.text(), std::to_string(size.x) + "x" + std::to_string(size.y)}, ".argb");
    // Width and height (32 bits each), then the rows. The image library keeps the drawing's
    // shape, so a side may be a pixel more or less than asked.
    const glm::ivec2 largest = size + 1;
    const std::size_t most = 8 + std::size_t(largest.x) * std::size_t(largest.y) * 4;
    if (cache_.read(name, kCacheTag, most, &out.file) && out.file.size() >= 8) {
      int32_t w = 0, h = 0;
      std::memcpy(&w, out.file.data(), 4);
      std::memcpy(&h, out.file.data() + 4, 4);
      // Only read from (blitted to the page, or uploaded), never written.
      void* pixels = const_cast<char*>(out.file.data() + 8);
      if (w >= 1 && h >= 1 && w <= largest.x && h <= largest.y &&
          out.file.size() == 8 + std::size_t(w) * std::size_t(h) * 4)
        out.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888));
      if (out.surface) {
        ++stats_.cacheReads;
        return out;
      }
    }
    out = {};
  }
  SurfacePtr raster(entry.svg.rasterize(size.x, size.y, error));
  if (!raster) return out;
  ++stats_.rasterised;
  // In the pages' format: the same pixels a blit to the page gives, and what the cache keeps.
  out.surface.reset(SDL_ConvertSurfaceFormat(raster.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!out.surface) {
    *error = entry.sprite.name + ": cannot convert its pixels: " + SDL_GetError();
    return out;
  }
  if (name.empty()) return out;
  SDL_Surface* s = out.surface.get();
  std::string file(8 + std::size_t(s->w) * std::size_t(s->h) * 4, '\0');
  const int32_t w = s->w, h = s->h;
  std::memcpy(file.data(), &w, 4);
  std::memcpy(file.data() + 4, &h, 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(file.data() + 8 + std::size_t(y) * std::size_t(w) * 4,
                static_cast<const char*>(s->pixels) + std::ptrdiff_t(y) * s->pitch, std::size_t(w) * 4);
  cache_.write(name, kCacheTag, file.data(), file.size());
  return out;
}

std::size_t SpriteLibrary::textureCount() const {
  std::set<const Texture*> textures;
  for (const auto& [name, entry] : entries_)
    if (!entry->sprite.isPlaceholder) textures.insert(entry->sprite.texture.get());
  return textures.size();
}

bool SpriteLibrary::has(const std::string& name) const { return entries_.count(name) != 0; }

const Sprite& SpriteLibrary::sprite(const std::string& name) {
  if (auto it = entries_.find(name); it != entries_.end()) return it->second->sprite;
  if (reportedMissing_.insert(name).second) reportError("sprite \"" + name + "\" is not in any loaded manifest");
  return missing_;
}

void SpriteLibrary::setViewScale(float pixelsPerWorldUnit, float tolerance) {
  if (!(pixelsPerWorldUnit > 0.0f)) return;
  viewScale_ = pixelsPerWorldUnit;
  tolerance = std::max(tolerance, 1.0f);
  for (auto& [name, entry] : entries_) {
    // A sprite that would not rasterise stays a checker until it is loaded again.
    if (!entry->svg.isLoaded() || entry->sprite.isPlaceholder) continue;
    const float wanted = viewScale_ / entry->pixelsPerUnit;
    const float ratio = entry->rasterScale > 0.0f ? wanted / entry->rasterScale : 0.0f;
    // Sprites share pages, so one that needs new pixels brings the whole atlas along.
    if (ratio > tolerance || ratio * tolerance < 1.0f) {
      rebuild();
      return;
    }
  }
}

}  // namespace engine

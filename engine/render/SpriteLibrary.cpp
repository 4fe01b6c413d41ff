#include "engine/render/SpriteLibrary.h"

#include "engine/render/TextureCache.h"

#include "engine/io/RegularFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine {

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, Log& log, float pixelsPerWorldUnit)
    : renderer_(renderer), log_(log), viewScale_(pixelsPerWorldUnit > 0.0f ? pixelsPerWorldUnit : 72.0f) {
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
    addSvg(name, (folder / def["file"].get<std::string>()).string(), ppu, pivot);
  }
  return true;
}

bool SpriteLibrary::addSvg(const std::string& name, const std::string& path, float pixelsPerUnit, glm::vec2 pivot) {
  auto entry = std::make_unique<Entry>();
  entry->sprite.name = name;
  entry->sprite.pivot = pivot;
  entry->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  bool ok = entry->svg.load(path);
  if (ok) {
    rasterize(*entry);
    ok = !entry->sprite.isPlaceholder;
  } else {
    reportError("sprite \"" + name + "\": " + entry->svg.error());
    makePlaceholder(*entry);
  }
  // Replace in place so references already handed out see the new sprite.
  if (auto it = entries_.find(name); it != entries_.end()) {
    it->second->sprite = entry->sprite;
    it->second->svg = std::move(entry->svg);
    it->second->pixelsPerUnit = entry->pixelsPerUnit;
    it->second->rasterScale = entry->rasterScale;
  } else {
    entries_[name] = std::move(entry);
  }
  return ok;
}

void SpriteLibrary::makePlaceholder(Entry& entry) {
  entry.sprite.texture = placeholderTexture_;
  entry.sprite.source = missing_.source;
  entry.sprite.isPlaceholder = true;
  entry.rasterScale = 0.0f;
}

void SpriteLibrary::rasterize(Entry& entry) {
  const glm::ivec2 natural = entry.svg.naturalSize();
  const float scale = viewScale_ / entry.pixelsPerUnit;
  // A sprite drawn larger than the biggest surface is rasterised at that size, keeping its shape.
  const float largest = float(std::max(natural.x, natural.y)) * scale;
  float pixelScale = scale;
  if (!(largest <= float(SvgRasterizer::kMaxPixelSide)))
    pixelScale = float(SvgRasterizer::kMaxPixelSide) / float(std::max(natural.x, natural.y));
  const int w = std::clamp(int(std::lround(float(natural.x) * pixelScale)), 1, SvgRasterizer::kMaxPixelSide);
  const int h = std::clamp(int(std::lround(float(natural.y) * pixelScale)), 1, SvgRasterizer::kMaxPixelSide);
  entry.sprite.size = glm::vec2(natural) / entry.pixelsPerUnit;
  SDL_Surface* surface = entry.svg.rasterize(w, h, log_);
  std::shared_ptr<Texture> texture = surface ? Texture::fromSurface(renderer_, surface, log_) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (!texture) {
    makePlaceholder(entry);
    return;
  }
  SDL_SetTextureScaleMode(texture->sdl(), SDL_ScaleModeLinear);
  entry.sprite.texture = texture;
  entry.sprite.source = {0, 0, texture->width(), texture->height()};
  entry.sprite.isPlaceholder = false;
  entry.rasterScale = scale;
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
    if (!entry->svg.isLoaded()) continue;
    const float wanted = viewScale_ / entry->pixelsPerUnit;
    const float ratio = entry->rasterScale > 0.0f ? wanted / entry->rasterScale : 0.0f;
    if (ratio > tolerance || ratio * tolerance < 1.0f) rasterize(*entry);
  }
}

}  // namespace engine

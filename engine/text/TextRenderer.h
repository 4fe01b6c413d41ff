#pragma once

#include "engine/render/Texture.h"
#include "engine/text/TextShaper.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// A string drawn into a texture once.
struct RenderedText {
  std::shared_ptr<Texture> texture;  // never null for results of TextRenderer::render
  int width = 0;                     // pixels
  int height = 0;
  bool rightToLeft = false;  // the first paragraph's direction
};

// Text to textures with a least-recently-used cache keyed by (text, font, size,
// colour, wrap, alignment): drawing unchanged text every frame costs one lookup.
class TextRenderer {
 public:
  // `capacity`: how many distinct strings are kept (at least 1). Failures are error lines of `log`.
  TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts, Log& log, size_t capacity = 256);

  // The texture for `text` in `style`; the same object while it stays cached. Null only
  // when no font can be opened or the upload fails (logged).
  std::shared_ptr<const RenderedText> render(const std::string& text, const TextStyle& style);

  // Where a rendered text goes inside `box` (screen pixels) following style.align
  // (Natural follows the text's direction) and style.valign; keeps the text's size.
  static SDL_FRect placeInBox(const SDL_FRect& box, const RenderedText& text, const TextStyle& style);

  size_t size() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }
  // Forgets all cached strings (textures still held elsewhere stay alive).
  void clear();
  TextShaper& shaper() { return shaper_; }

 private:
  using Lru = std::list<std::string>;
  struct Entry {
    std::shared_ptr<const RenderedText> text;
    Lru::iterator position;
  };

  static std::string keyOf(const std::string& text, const TextStyle& style);

  SDL_Renderer* renderer_;
  Log& log_;
  TextShaper shaper_;
  size_t capacity_;
  Lru recent_;  // most recent first
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine

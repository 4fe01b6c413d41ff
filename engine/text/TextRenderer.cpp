/*
 * Lays out and draws a string once, then serves the texture from a least-recently-used cache.
 * entries_ finds a result by key, while recent_ orders the same keys by last use; each entry
 * stores its position in that list, so the two must change together. Evicted results stay alive
 * for callers that still hold them.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>

namespace engine {

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts, Log& log, size_t capacity)
    : renderer_(renderer), log_(log), shaper_(fonts, log), capacity_(std::max<size_t>(capacity, 1)) {}

std::string TextRenderer::keyOf(const std::string& text, const TextStyle& style) {
  // Fixed-size header first so no text can collide with another style's key.
  std::string key(14, '\0');
  key[0] = char(style.pixelSize & 0xFF);
  key[1] = char((style.pixelSize >> 8) & 0xFF);
  key[2] = char(style.bold);
  key[3] = char(style.colour.r);
  key[4] = char(style.colour.g);
  key[5] = char(style.colour.b);
  key[6] = char(style.colour.a);
  key[7] = char(style.align);
  key[8] = char(style.valign);
  // The wrap width takes bytes 9 to 12, lowest first: 300 is stored as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) key[size_t(9 + i)] = char((unsigned(style.wrapWidth) >> (8 * i)) & 0xFF);
  key[13] = char((style.pixelSize >> 16) & 0xFF);
  return key + text;
}

std::shared_ptr<const RenderedText> TextRenderer::render(const std::string& text, const TextStyle& style) {
  const std::string key = keyOf(text, style);
  if (auto it = entries_.find(key); it != entries_.end()) {
    // Splicing moves the list node without copying it, so the stored iterator stays valid.
    recent_.splice(recent_.begin(), recent_, it->second.position);
    return it->second.text;
  }
  const TextLayout layout = shaper_.layout(text, style);
  SDL_Surface* surface = shaper_.renderLayout(layout, style);
  if (!surface) return nullptr;
  auto result = std::make_shared<RenderedText>();
  result->texture = Texture::fromSurface(renderer_, surface, log_);
  result->width = surface->w;
  result->height = surface->h;
  result->rightToLeft = layout.rightToLeft();
  SDL_FreeSurface(surface);
  // Nothing has been cached yet, so a failed upload is tried again on the next call.
  if (!result->texture) return nullptr;

  recent_.push_front(key);
  entries_[key] = Entry{result, recent_.begin()};
  while (entries_.size() > capacity_) {
    // The map entry goes first because its key is read from the list node that pop_back()
    // destroys. The new entry is at the front and capacity is at least 1, so it survives.
    entries_.erase(recent_.back());
    recent_.pop_back();
  }
  return result;
}

SDL_FRect TextRenderer::placeInBox(const SDL_FRect& box, const RenderedText& text, const TextStyle& style) {
  const float w = float(text.width), h = float(text.height);
  TextAlign align = style.align;
  if (align == TextAlign::Natural) align = text.rightToLeft ? TextAlign::Right : TextAlign::Left;
  float x = box.x;
  if (align == TextAlign::Right) x = box.x + box.w - w;
  // Text larger than the box is not clipped or shrunk: 140 pixels centred in 100 starts 20 pixels
  // left of the box.
  if (align == TextAlign::Centre) x = box.x + (box.w - w) * 0.5f;
  float y = box.y;
  if (style.valign == TextVAlign::Bottom) y = box.y + box.h - h;
  if (style.valign == TextVAlign::Middle) y = box.y + (box.h - h) * 0.5f;
  return {x, y, w, h};
}

void TextRenderer::clear() {
  entries_.clear();
  recent_.clear();
}

}  // namespace engine

#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

bool drawsBefore(const auto& a, const auto& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  return a.sequence < b.sequence;
}
}  // namespace

void SpriteBatch::begin(const View2D& view) {
  view_ = view;
  const float ppu = view.pixelsPerUnit();
  const float rad = view.rollDegrees * kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  // Same mapping as View2D::worldToScreen, kept as an affine map for speed.
  axisX_ = {c * ppu, s * ppu};
  axisY_ = {s * ppu, -c * ppu};
  origin_ = view.worldToScreen({0.0f, 0.0f});
  items_.clear();
  vertices_.clear();
}

void SpriteBatch::pushQuad(SDL_Texture* texture, const SDL_Vertex (&v)[4], int layer, int order) {
  items_.push_back({layer, order, uint32_t(items_.size()), uint32_t(vertices_.size()), 4, texture});
  vertices_.insert(vertices_.end(), v, v + 4);
}

void SpriteBatch::pushTriangle(SDL_Texture* texture, const SDL_Vertex (&v)[3], int layer, int order) {
  items_.push_back({layer, order, uint32_t(items_.size()), uint32_t(vertices_.size()), 3, texture});
  vertices_.insert(vertices_.end(), v, v + 3);
}

void SpriteBatch::drawSprite(const Sprite& sprite, const SpriteInstance& instance) {
  drawTexture(sprite.texture.get(), sprite.source, sprite.size, sprite.pivot, instance);
}

void SpriteBatch::drawTexture(const Texture* texture, const SDL_Rect& source, glm::vec2 size, glm::vec2 pivot,
                              const SpriteInstance& instance) {
  const glm::vec2 extent = size * instance.scale;
  const float rad = instance.rotationDegrees * kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  // Local quad edges rotated into the world, then mapped to the screen.
  const glm::vec2 worldX{c * extent.x, s * extent.x};
  const glm::vec2 worldY{-s * extent.y, c * extent.y};
  const glm::vec2 ex = axisX_ * worldX.x + axisY_ * worldX.y;
  const glm::vec2 ey = axisX_ * worldY.x + axisY_ * worldY.y;
  const glm::vec2 p = origin_ + axisX_ * instance.position.x + axisY_ * instance.position.y;
  // Flipping mirrors about the pivot, like a negative scale.
  const float px = instance.flipX ? 1.0f - pivot.x : pivot.x;
  const float py = instance.flipY ? 1.0f - pivot.y : pivot.y;
  const glm::vec2 bl = p - ex * px - ey * py;

  float u0 = 0.0f, u1 = 1.0f, vTop = 0.0f, vBottom = 1.0f;
  if (texture && texture->width() > 0 && texture->height() > 0) {
    const float tw = float(texture->width()), th = float(texture->height());
    u0 = float(source.x) / tw;
    u1 = float(source.x + source.w) / tw;
    vTop = float(source.y) / th;
    vBottom = float(source.y + source.h) / th;
  }
  if (instance.flipX) std::swap(u0, u1);
  if (instance.flipY) std::swap(vTop, vBottom);

  const SDL_Color col = instance.tint;
  const glm::vec2 br = bl + ex, tr = bl + ex + ey, tl = bl + ey;
  const SDL_Vertex v[4] = {
      {{bl.x, bl.y}, col, {u0, vBottom}},
      {{br.x, br.y}, col, {u1, vBottom}},
      {{tr.x, tr.y}, col, {u1, vTop}},
      {{tl.x, tl.y}, col, {u0, vTop}},
  };
  pushQuad(texture ? texture->sdl() : nullptr, v, instance.layer, instance.order);
}

void SpriteBatch::drawRect(glm::vec2 size, const SpriteInstance& instance) {
  drawTexture(nullptr, SDL_Rect{0, 0, 0, 0}, size, {0.5f, 0.5f}, instance);
}

void SpriteBatch::drawTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color colour, int layer, int order) {
  const auto toScreen = [this](glm::vec2 w) { return origin_ + axisX_ * w.x + axisY_ * w.y; };
  drawScreenTriangle(toScreen(a), toScreen(b), toScreen(c), colour, layer, order);
}

void SpriteBatch::drawScreenTexture(const Texture* texture, const SDL_FRect& dest, SDL_Color tint, int layer, int order,
                                    const SDL_Rect* source) {
  float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
  if (texture && source && texture->width() > 0 && texture->height() > 0) {
    const float tw = float(texture->width()), th = float(texture->height());
    u0 = float(source->x) / tw;
    u1 = float(source->x + source->w) / tw;
    v0 = float(source->y) / th;
    v1 = float(source->y + source->h) / th;
  }
  const float x0 = dest.x, y0 = dest.y, x1 = dest.x + dest.w, y1 = dest.y + dest.h;
  const SDL_Vertex v[4] = {
      {{x0, y1}, tint, {u0, v1}},
      {{x1, y1}, tint, {u1, v1}},
      {{x1, y0}, tint, {u1, v0}},
      {{x0, y0}, tint, {u0, v0}},
  };
  pushQuad(texture ? texture->sdl() : nullptr, v, layer, order);
}

void SpriteBatch::drawScreenTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color colour, int layer, int order) {
  const SDL_Vertex v[3] = {
      {{a.x, a.y}, colour, {0.0f, 0.0f}},
      {{b.x, b.y}, colour, {0.0f, 0.0f}},
      {{c.x, c.y}, colour, {0.0f, 0.0f}},
  };
  pushTriangle(nullptr, v, layer, order);
}

int SpriteBatch::end(SDL_Renderer* renderer) {
  if (!renderer) {
    log_.error("SpriteBatch: end() without a renderer; " + std::to_string(items_.size()) + " items dropped");
    items_.clear();
    vertices_.clear();
    return -1;
  }
  // Most frames arrive already in order; skip the sort then.
  if (!std::is_sorted(items_.begin(), items_.end(), drawsBefore<Item, Item>)) {
    std::sort(items_.begin(), items_.end(), drawsBefore<Item, Item>);
  }
  int calls = 0;
  bool failed = false;
  size_t i = 0;
  while (i < items_.size()) {
    SDL_Texture* texture = items_[i].texture;
    indices_.clear();
    // Indices point into the shared vertex array, so no vertex is copied here.
    for (; i < items_.size() && items_[i].texture == texture; ++i) {
      const int f = int(items_[i].firstVertex);
      if (items_[i].vertexCount == 4) {
        indices_.insert(indices_.end(), {f, f + 1, f + 2, f, f + 2, f + 3});
      } else {
        indices_.insert(indices_.end(), {f, f + 1, f + 2});
      }
    }
    if (SDL_RenderGeometry(renderer, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0) {
      log_.error(std::string("SpriteBatch: SDL_RenderGeometry failed: ") + SDL_GetError());
      failed = true;
    }
    ++calls;
  }
  items_.clear();
  vertices_.clear();
  return failed ? -1 : calls;
}

}  // namespace engine

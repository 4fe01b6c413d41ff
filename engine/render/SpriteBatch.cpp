#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Pixels or texels across one drawn piece of a large quad.
constexpr float kLargestTile = 512.0f;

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
  copies_.clear();
  culled_ = 0;
}

template <std::size_t N>
bool SpriteBatch::outsideView(const SDL_Vertex (&v)[N]) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (std::size_t i = 1; i < N; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  // Not-a-number corners compare false everywhere, so they count as outside and are dropped.
  const bool inside = x1 >= 0.0f && y1 >= 0.0f && x0 <= float(view_.pixelWidth) && y0 <= float(view_.pixelHeight);
  if (!inside) ++culled_;
  return !inside;
}

bool SpriteBatch::pushCopy(SDL_Texture* texture, const SDL_Vertex (&v)[4], int layer, int order) {
  // Corners bottom-left, bottom-right, top-right, top-left on screen, texture upright and one
  // colour: what a rectangle copy draws the same.
  auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  const SDL_Vertex &bl = v[0], &br = v[1], &tr = v[2], &tl = v[3];
  if (!same(bl.position.y, br.position.y) || !same(tl.position.y, tr.position.y) ||
      !same(bl.position.x, tl.position.x) || !same(br.position.x, tr.position.x))
    return false;
  if (!(br.position.x > bl.position.x) || !(bl.position.y > tl.position.y)) return false;
  if (!same(bl.tex_coord.x, tl.tex_coord.x) || !same(br.tex_coord.x, tr.tex_coord.x) ||
      !same(bl.tex_coord.y, br.tex_coord.y) || !same(tl.tex_coord.y, tr.tex_coord.y))
    return false;
  if (!(br.tex_coord.x > bl.tex_coord.x) || !(bl.tex_coord.y > tl.tex_coord.y)) return false;
  for (const SDL_Vertex& c : v)
    if (c.color.r != bl.color.r || c.color.g != bl.color.g || c.color.b != bl.color.b || c.color.a != bl.color.a)
      return false;
  Copy copy;
  // Edges on whole pixels, as geometry covers the pixels whose centres it holds (SDL's own
  // copy would cut the fractions off instead).
  const float x0 = std::round(tl.position.x), y0 = std::round(tl.position.y);
  const float x1 = std::round(br.position.x), y1 = std::round(bl.position.y);
  if (!(x1 > x0) || !(y1 > y0)) return true;  // covers no pixel centre: nothing to draw
  copy.dest = {x0, y0, x1 - x0, y1 - y0};
  copy.color = bl.color;
  if (texture) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const int x0 = int(std::lround(tl.tex_coord.x * float(tw))), y0 = int(std::lround(tl.tex_coord.y * float(th)));
    const int x1 = int(std::lround(br.tex_coord.x * float(tw))), y1 = int(std::lround(br.tex_coord.y * float(th)));
    copy.source = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  }
  items_.push_back({layer, order, uint32_t(items_.size()), uint32_t(copies_.size()), 0, texture});
  copies_.push_back(copy);
  return true;
}

void SpriteBatch::pushQuad(SDL_Texture* texture, const SDL_Vertex (&v)[4], int layer, int order) {
  if (outsideView(v)) return;
  if (rectangleCopies_ && pushCopy(texture, v, layer, order)) return;
  const uint32_t first = uint32_t(vertices_.size());
  // SDL's software renderer tears (and can crash) on textured triangles more than about a
  // thousand pixels or texels across, so large quads go as a grid of smaller ones. The quad is
  // a parallelogram, so interpolating its corners is exact.
  int across = 1, down = 1;
  if (texture) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    auto length = [](SDL_FPoint a, SDL_FPoint b) { return std::hypot(b.x - a.x, b.y - a.y); };
    const float wide =
        std::max(length(v[0].position, v[1].position), std::fabs(v[1].tex_coord.x - v[0].tex_coord.x) * float(tw));
    const float tall =
        std::max(length(v[0].position, v[3].position), std::fabs(v[3].tex_coord.y - v[0].tex_coord.y) * float(th));
    across = std::clamp(int(std::ceil(wide / kLargestTile)), 1, 64);
    down = std::clamp(int(std::ceil(tall / kLargestTile)), 1, 64);
  }
  if (across == 1 && down == 1) {
    vertices_.insert(vertices_.end(), v, v + 4);
  } else {
    // Corner (s, t) of the quad, s along v0->v1 and t along v0->v3.
    auto at = [&](float s, float t) {
      auto mix = [&](float a0, float a1, float a3) { return a0 + (a1 - a0) * s + (a3 - a0) * t; };
      return SDL_Vertex{{mix(v[0].position.x, v[1].position.x, v[3].position.x),
                         mix(v[0].position.y, v[1].position.y, v[3].position.y)},
                        v[0].color,
                        {mix(v[0].tex_coord.x, v[1].tex_coord.x, v[3].tex_coord.x),
                         mix(v[0].tex_coord.y, v[1].tex_coord.y, v[3].tex_coord.y)}};
    };
    for (int j = 0; j < down; ++j)
      for (int i = 0; i < across; ++i) {
        const float s0 = float(i) / float(across), s1 = float(i + 1) / float(across);
        const float t0 = float(j) / float(down), t1 = float(j + 1) / float(down);
        vertices_.insert(vertices_.end(), {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)});
      }
  }
  items_.push_back({layer, order, uint32_t(items_.size()), first, uint32_t(vertices_.size()) - first, texture});
}

void SpriteBatch::pushTriangle(SDL_Texture* texture, const SDL_Vertex (&v)[3], int layer, int order) {
  if (outsideView(v)) return;
  items_.push_back({layer, order, uint32_t(items_.size()), uint32_t(vertices_.size()), 3, texture});
  vertices_.insert(vertices_.end(), v, v + 3);
}

void SpriteBatch::drawSprite(const Sprite& sprite, const SpriteInstance& instance) {
  const SDL_Rect& whole = sprite.source;
  const SDL_Rect& part = sprite.visible;
  // Geometry fills only the part with pixels: outside it a pixel would blend in full
  // transparency, which leaves the picture as it is. Rectangle copies keep the whole sprite, so
  // their rounding of texels to pixels stays that of the whole rectangle.
  const bool trim = !rectangleCopies_ && part.w > 0 && part.h > 0 && whole.w > 0 && whole.h > 0 &&
                    (part.w < whole.w || part.h < whole.h);
  if (!trim) {
    drawTexture(sprite.texture.get(), whole, sprite.size, sprite.pivot, instance);
    return;
  }
  // The part's corners as fractions of the whole, from its bottom-left as the pivot is.
  const glm::vec2 extent(float(whole.w), float(whole.h));
  const glm::vec2 low(float(part.x - whole.x) / extent.x, float(whole.y + whole.h - part.y - part.h) / extent.y);
  const glm::vec2 high(float(part.x + part.w - whole.x) / extent.x, float(whole.y + whole.h - part.y) / extent.y);
  const glm::vec2 span = high - low;
  drawTexture(sprite.texture.get(), part, sprite.size * span, (sprite.pivot - low) / span, instance);
}

void SpriteBatch::drawTexture(const Texture* texture, const SDL_Rect& source, glm::vec2 size, glm::vec2 pivot,
                              const SpriteInstance& instance) {
  const glm::vec2 extent = size * instance.scale;
  const float rad = instance.rotationDegrees * kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  // Local quad edges rotated into the world, then mapped to the screen.
  const glm::vec2 worldX = instance.turnedInDepth ? instance.axisX * size.x : glm::vec2{c * extent.x, s * extent.x};
  const glm::vec2 worldY = instance.turnedInDepth ? instance.axisY * size.y : glm::vec2{-s * extent.y, c * extent.y};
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
    copies_.clear();
    steady_.wanted = false;
    return -1;
  }
  // Most frames arrive already in order; skip the sort then.
  if (!std::is_sorted(items_.begin(), items_.end(), drawsBefore<Item, Item>)) {
    std::sort(items_.begin(), items_.end(), drawsBefore<Item, Item>);
  }
  int calls = 0;
  const size_t first = steady_.wanted ? drawSteadyBackdrop(renderer, calls) : 0;
  steady_.wanted = false;
  const bool failed = !drawItems(renderer, first, items_.size(), calls);
  items_.clear();
  vertices_.clear();
  copies_.clear();
  totalCalls_ += calls;
  return failed ? -1 : calls;
}

bool SpriteBatch::drawItems(SDL_Renderer* renderer, size_t first, size_t last, int& calls) {
  bool failed = false;
  size_t i = first;
  while (i < last) {
    if (items_[i].vertexCount == 0) {
      if (!drawCopy(renderer, items_[i])) failed = true;
      ++calls;
      ++i;
      continue;
    }
    SDL_Texture* texture = items_[i].texture;
    indices_.clear();
    // Indices point into the shared vertex array, so no vertex is copied here.
    for (; i < last && items_[i].texture == texture && items_[i].vertexCount != 0; ++i) {
      const int f = int(items_[i].firstVertex);
      if (items_[i].vertexCount == 3) {
        indices_.insert(indices_.end(), {f, f + 1, f + 2});
        continue;
      }
      for (int q = f; q < f + int(items_[i].vertexCount); q += 4)
        indices_.insert(indices_.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    }
    if (SDL_RenderGeometry(renderer, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0) {
      log_.error(std::string("SpriteBatch: SDL_RenderGeometry failed: ") + SDL_GetError());
      failed = true;
    }
    ++calls;
  }
  return !failed;
}

SpriteBatch::~SpriteBatch() { forgetSteadyBackdrop(); }

void SpriteBatch::keepSteadyBackdrop(SDL_Color clearColour) {
  steady_.wanted = true;
  steady_.clearColour = clearColour;
}

void SpriteBatch::forgetSteadyBackdrop() {
  if (steady_.picture) SDL_DestroyTexture(steady_.picture);
  steady_.picture = nullptr;
  steady_.pictured = 0;
  steady_.textures.clear();
  steady_.counts.clear();
  steady_.vertices.clear();
}

size_t SpriteBatch::drawSteadyBackdrop(SDL_Renderer* renderer, int& calls) {
  // Enough for a sky and a few layers of scenery; comparing more would cost more than it saves.
  constexpr size_t kMostItems = 32;
  steady_.reused = 0;
  if (!SDL_RenderTargetSupported(renderer)) return 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const SDL_Color c = steady_.clearColour, l = steady_.lastClear;
  const bool sameStart =
      w == steady_.width && h == steady_.height && c.r == l.r && c.g == l.g && c.b == l.b && c.a == l.a;
  // The leading geometry items equal to the last frame's, vertex for vertex. A sprite that moves
  // with the camera lands on the same pixels each frame, give or take the rounding of the
  // world-to-screen sums: a thousandth of a pixel.
  auto sameVertices = [](const SDL_Vertex* a, const SDL_Vertex* b, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
      if (!(std::fabs(a[i].position.x - b[i].position.x) <= 1e-3f) ||
          !(std::fabs(a[i].position.y - b[i].position.y) <= 1e-3f) || a[i].tex_coord.x != b[i].tex_coord.x ||
          a[i].tex_coord.y != b[i].tex_coord.y || std::memcmp(&a[i].color, &b[i].color, sizeof(SDL_Color)) != 0)
        return false;
    return true;
  };
  size_t same = 0;
  uint32_t compared = 0;
  if (sameStart)
    while (same < items_.size() && same < steady_.textures.size() && items_[same].vertexCount != 0 &&
           items_[same].texture == steady_.textures[same] && items_[same].vertexCount == steady_.counts[same] &&
           sameVertices(&vertices_[items_[same].firstVertex], &steady_.vertices[compared], items_[same].vertexCount)) {
      compared += items_[same].vertexCount;
      ++same;
    }
  // What the next frame compares with: the pictured items as they were when the picture was
  // made (so small moves cannot add up unseen), this frame's items after them.
  const bool reuse = steady_.picture && same > 0 && same == steady_.pictured && sameStart;
  const size_t keep = reuse ? same : 0;
  steady_.textures.resize(keep);
  steady_.counts.resize(keep);
  steady_.vertices.resize(reuse ? compared : 0);
  for (size_t i = keep; i < items_.size() && i < kMostItems && items_[i].vertexCount != 0; ++i) {
    steady_.textures.push_back(items_[i].texture);
    steady_.counts.push_back(items_[i].vertexCount);
    const auto from = vertices_.begin() + long(items_[i].firstVertex);
    steady_.vertices.insert(steady_.vertices.end(), from, from + long(items_[i].vertexCount));
  }
  steady_.lastClear = c;
  if (w != steady_.width || h != steady_.height) {
    if (steady_.picture) SDL_DestroyTexture(steady_.picture);
    steady_.picture = nullptr;
    steady_.width = w;
    steady_.height = h;
  }
  if (same == 0) {
    steady_.pictured = 0;
    return 0;
  }
  if (!reuse) {
    if (!steady_.picture) {
      steady_.picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!steady_.picture) return 0;
      SDL_SetTextureBlendMode(steady_.picture, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(steady_.picture, SDL_ScaleModeNearest);
    }
    // The picture starts as the frame does, so its blended pixels are the frame's.
    SDL_Texture* screen = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, steady_.picture) != 0) {
      forgetSteadyBackdrop();
      return 0;
    }
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
    const bool drawn = drawItems(renderer, 0, same, calls);
    SDL_SetRenderTarget(renderer, screen);
    if (!drawn) {
      forgetSteadyBackdrop();
      return 0;
    }
    steady_.pictured = same;
  }
  if (SDL_RenderCopy(renderer, steady_.picture, nullptr, nullptr) != 0) {
    log_.error(std::string("SpriteBatch: the steady backdrop could not be drawn: ") + SDL_GetError());
    forgetSteadyBackdrop();
    return 0;
  }
  ++calls;
  steady_.reused = same;
  return same;
}

bool SpriteBatch::drawCopy(SDL_Renderer* renderer, const Item& item) {
  const Copy& c = copies_[item.firstVertex];
  int result = 0;
  if (item.texture) {
    SDL_SetTextureColorMod(item.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(item.texture, c.color.a);
    // Nearest texels, as the software geometry path samples them. The renderer reads the mode
    // when it runs its queue, so it stays set; geometry does not use it.
    SDL_SetTextureScaleMode(item.texture, SDL_ScaleModeNearest);
    result = SDL_RenderCopyF(renderer, item.texture, &c.source, &c.dest);
    SDL_SetTextureColorMod(item.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(item.texture, 255);
  } else {
    SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
    result = SDL_RenderFillRectF(renderer, &c.dest);
  }
  if (result != 0) log_.error(std::string("SpriteBatch: rectangle copy failed: ") + SDL_GetError());
  return result == 0;
}

}  // namespace engine

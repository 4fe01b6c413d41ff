#pragma once

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/View2D.h"

#include <SDL.h>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// Where and how one quad is drawn. Draw order: lower `layer` first, then lower `order`,
// then submission order.
struct SpriteInstance {
  glm::vec2 position{0.0f, 0.0f};  // world position of the pivot
  float rotationDegrees = 0.0f;    // counter-clockwise about the pivot
  glm::vec2 scale{1.0f, 1.0f};     // multiplies the sprite's size
  // When `turnedInDepth`: the world vectors of the sprite's local x and y per unit of size (a
  // sprite turned about its x or y axis, seen flat-on), used instead of rotation and scale.
  bool turnedInDepth = false;
  glm::vec2 axisX{1.0f, 0.0f};
  glm::vec2 axisY{0.0f, 1.0f};
  bool flipX = false;                  // mirror left-right (about the pivot)
  bool flipY = false;                  // mirror up-down
  SDL_Color tint{255, 255, 255, 255};  // multiplies the texture; alpha fades
  int layer = 0;                       // sorting layer index
  int order = 0;                       // order within the layer
};

// Collects quads and triangles for one frame, sorts them and draws them with one
// SDL_RenderGeometry call per run of the same texture. Use: begin(view), draw...,
// end(renderer). World draws go through the view given to begin(); screen draws take
// pixels from the top-left of the current viewport.
class SpriteBatch {
 public:
  // Drawing failures are error lines of `log`.
  explicit SpriteBatch(Log& log) : log_(log) {}
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Starts a frame's batch; drops anything queued and not drawn.
  void begin(const View2D& view);

  // A sprite placed in the world; with geometry only its visible part (Sprite::visible).
  void drawSprite(const Sprite& sprite, const SpriteInstance& instance);
  // Any part of a texture: `size` in world units before instance.scale, pivot 0..1 from
  // the bottom-left. A null texture draws a plain quad in instance.tint.
  void drawTexture(const Texture* texture, const SDL_Rect& source, glm::vec2 size, glm::vec2 pivot,
                   const SpriteInstance& instance);
  // A plain coloured rectangle centred on instance.position.
  void drawRect(glm::vec2 size, const SpriteInstance& instance);
  // A plain coloured triangle in world coordinates.
  void drawTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color colour, int layer = 0, int order = 0);

  // A texture (null: plain colour) into a screen rectangle in pixels, e.g. text or UI.
  // `source` null means the whole texture.
  void drawScreenTexture(const Texture* texture, const SDL_FRect& dest, SDL_Color tint = {255, 255, 255, 255},
                         int layer = 0, int order = 0, const SDL_Rect* source = nullptr);
  // A plain coloured triangle in screen pixels.
  void drawScreenTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color colour, int layer = 0, int order = 0);

  // Upright, unflipped quads of one colour go as SDL rectangle copies instead of geometry:
  // on the software renderer a copy is many times cheaper to fill, and the picture is the
  // same. Accelerated renderers keep geometry, one call per texture run.
  void setRectangleCopies(bool on) { rectangleCopies_ = on; }

  // Sorts and draws everything queued, then empties the queue. Returns the number of SDL
  // draw calls made, geometry and copies (negative if one failed; logged).
  int end(SDL_Renderer* renderer);

  // For this frame's end(): the frame starts from `clearColour`, and the leading draws that are
  // the same as the last such frame's (same textures, vertices within a thousandth of a pixel
  // of those the picture was made from; a sky that moves with the camera, scenery while the
  // camera rests) come from a picture of them made once, copied texel for texel without
  // blending. A renderer that fills pixels one by one (the browser's software WebGL) then
  // samples and blends those layers once instead of every frame; the picture is the same.
  // Needs render-target support (otherwise nothing changes).
  void keepSteadyBackdrop(SDL_Color clearColour);
  // Drops the picture, e.g. when the textures' pixels changed under the same texture.
  void forgetSteadyBackdrop();
  // Leading draws that came from the picture in the last end() (frame statistics, tests).
  size_t steadyDrawsReused() const { return steady_.reused; }

  // Items queued since begin(). Quads and triangles wholly outside the view are not queued:
  // culledCount() says how many were dropped since begin().
  size_t size() const { return items_.size(); }
  size_t culledCount() const { return culled_; }
  // SDL draw calls made by every end() so far (frame statistics).
  long totalDrawCalls() const { return totalCalls_; }
  const View2D& view() const { return view_; }

 private:
  struct Item {
    int layer;
    int order;
    uint32_t sequence;
    uint32_t firstVertex;  // or, for a copy, its index in copies_
    uint32_t vertexCount;  // 3 (a triangle), 4 per quad (large quads are split), 0 for a copy
    SDL_Texture* texture;
  };
  struct Copy {
    SDL_Rect source{0, 0, 0, 0};
    SDL_FRect dest{0, 0, 0, 0};
    SDL_Color color{255, 255, 255, 255};
  };
  // The leading draws kept as a picture (keepSteadyBackdrop).
  struct SteadyBackdrop {
    bool wanted = false;  // set for one end()
    SDL_Color clearColour{0, 0, 0, 255};
    // The last frame's leading geometry items, their vertices in order, and what they were drawn on.
    std::vector<SDL_Texture*> textures;
    std::vector<uint32_t> counts;
    std::vector<SDL_Vertex> vertices;
    SDL_Color lastClear{0, 0, 0, 0};
    int width = 0, height = 0;
    SDL_Texture* picture = nullptr;
    size_t pictured = 0;  // leading items in the picture; 0: none
    size_t reused = 0;
  };
  // Draws items_[first, last) as end() does; false if a call failed (logged).
  bool drawItems(SDL_Renderer* renderer, size_t first, size_t last, int& calls);
  // Draws the leading items that match the last frame's from the picture (making it when
  // needed) and returns how many it covered; 0 draws nothing.
  size_t drawSteadyBackdrop(SDL_Renderer* renderer, int& calls);

  bool pushCopy(SDL_Texture* texture, const SDL_Vertex (&v)[4], int layer, int order);
  bool drawCopy(SDL_Renderer* renderer, const Item& item);

  void pushQuad(SDL_Texture* texture, const SDL_Vertex (&v)[4], int layer, int order);
  void pushTriangle(SDL_Texture* texture, const SDL_Vertex (&v)[3], int layer, int order);
  // True (and counted) when the shape's bounding box misses the view's pixels.
  template <std::size_t N>
  bool outsideView(const SDL_Vertex (&v)[N]);

  Log& log_;
  View2D view_;
  // World-to-screen as screen = origin + x * axisX + y * axisY.
  glm::vec2 axisX_{1.0f, 0.0f};
  glm::vec2 axisY_{0.0f, -1.0f};
  glm::vec2 origin_{0.0f, 0.0f};

  std::vector<Item> items_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Copy> copies_;
  size_t culled_ = 0;
  bool rectangleCopies_ = false;
  SteadyBackdrop steady_;
  long totalCalls_ = 0;
};

}  // namespace engine

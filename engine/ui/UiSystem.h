#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/RenderOverlay.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ActiveComponents;
class FontLibrary;
class RenderSystem;
class SceneObject;
class TextLabel;
class World;

// Draws the user interface over the world each frame: view-space labels first, then every
// canvas in sorting order, each object's image and text in its rectangle with the alpha of its
// canvas groups, children over parents. Canvases, labels and event systems come from the
// world's ActiveComponents.
class UiSystem final : public RenderOverlay {
 public:
  // Registers itself with `renderer`; `fonts` must outlive it. Images are rasterised from the
  // SVG files of `spriteManifest` at the size they are drawn, so panels stay crisp when stretched.
  UiSystem(RenderSystem& renderer, FontLibrary& fonts, const std::string& spriteManifest = {});

  void drawOverlay(RenderSystem& renderer, int width, int height) override;
  TextRenderer& text() { return text_; }

 private:
  void drawTree(RenderSystem& r, const SceneObject& object, const UiRect& rect, float alpha, float scale, int height);
  void drawLabel(RenderSystem& r, const TextLabel& label, const SDL_FRect& box, int valign, bool wrap, float scale,
                 float alpha);
  void drawScreenTexts(RenderSystem& r, ActiveComponents& registry);
  // The on-screen joystick and buttons, over everything else, where they take touches.
  void drawTouchControls(RenderSystem& r, int width, int height);
  void drawSprite(RenderSystem& r, const SpriteRef& sprite, const SDL_FRect& dest, SDL_Color tint);

  // The image texture for `sprite` drawn `w` x `h` pixels; null when the sprite has no file.
  const Texture* imageTexture(const std::string& sprite, float w, float h);

  TextRenderer text_;
  TextureCache images_;
  std::map<std::string, std::string> spriteFiles_;
  long frames_ = 0;
};

}  // namespace engine

#include "engine/ui/UiSystem.h"

#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/ScreenSpace.h"
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/RegularFile.h"
#include "engine/render/ActiveComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
SDL_Color toSdl(const Color& c, float alpha) {
  auto byte = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}
Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
TextAlign alignOf(int alignment) {
  switch (alignment) {
    case 0:
      return TextAlign::Left;
    case 1:
      return TextAlign::Centre;
    case 2:
      return TextAlign::Right;
    default:
      return TextAlign::Natural;
  }
}
}  // namespace

UiSystem::UiSystem(RenderSystem& renderer, FontLibrary& fonts, const std::string& spriteManifest)
    : text_(renderer.target().renderer(), fonts, renderer.world().log),
      images_(renderer.target().renderer(), renderer.world().log) {
  renderer.addOverlay(this);
  if (spriteManifest.empty()) return;
  // Only the file names are needed here; the sprite library reports manifest errors.
  std::string text;
  if (RegularFile::read(spriteManifest, 16u << 20, &text, nullptr) != RegularFile::Result::Read) return;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) return;
  std::filesystem::path folder = std::filesystem::path(spriteManifest).parent_path();
  for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it)
    if (it->is_object() && it->contains("file") && (*it)["file"].is_string())
      spriteFiles_[it.key()] = (folder / (*it)["file"].get<std::string>()).string();
}

const Texture* UiSystem::imageTexture(const std::string& sprite, float w, float h) {
  auto it = spriteFiles_.find(sprite);
  if (it == spriteFiles_.end()) return nullptr;
  // Sizes rounded up to 8 pixels so a growing or shrinking image does not make a texture a frame.
  auto quantise = [](float v) { return std::max(8, (int(std::ceil(v)) + 7) / 8 * 8); };
  // An image drawn larger than a texture may be (a backdrop on a 4K screen) is rasterised at the
  // largest size of its shape and drawn scaled up.
  const float limit = float(SvgRasterizer::kMaxPixelSide);
  if (const float largest = std::max(w, h); largest > limit) {
    w *= limit / largest;
    h *= limit / largest;
  }
  std::shared_ptr<Texture> t = images_.loadSvg(it->second, std::min(quantise(w), SvgRasterizer::kMaxPixelSide),
                                               std::min(quantise(h), SvgRasterizer::kMaxPixelSide));
  if (images_.isPlaceholder(t)) return nullptr;
  return t.get();
}

void UiSystem::drawOverlay(RenderSystem& r, int width, int height) {
  std::vector<const Canvas*> canvases;
  auto* registry = r.world().service<ActiveComponents>();
  if (registry) {
    for (const Canvas* c : registry->list<Canvas>()) {
      const SceneObject& o = c->object();
      // One canvas per object; nested canvases are drawn with the tree that holds them.
      if (o.getComponent<Canvas>() == c && !(o.parent() && UiLayout::canvasOf(*o.parent()))) canvases.push_back(c);
    }
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  SpriteBatch& batch = r.batch();
  batch.begin(r.view());
  if (registry) drawScreenTexts(r, *registry);
  for (const Canvas* c : canvases) {
    float scale = c->scaleFor(width, height);
    const SceneObject& o = c->object();
    drawTree(r, o, UiLayout::rectOf(o, width, height), UiLayout::alphaOf(o), scale, height);
  }
  drawTouchControls(r, width, height);
  batch.end(r.target().renderer());
  // Now and then forget image sizes no longer drawn.
  if (++frames_ % 600 == 0) images_.releaseUnused();
}

void UiSystem::drawSprite(RenderSystem& r, const SpriteRef& ref, const SDL_FRect& dest, SDL_Color tint) {
  const Sprite& sprite = r.sprites().sprite(ref.name);
  if (const Texture* sharp = sprite.isPlaceholder ? nullptr : imageTexture(ref.name, dest.w, dest.h))
    r.batch().drawScreenTexture(sharp, dest, tint);
  else
    r.batch().drawScreenTexture(sprite.texture.get(), dest, tint, 0, 0, &sprite.source);
}

void UiSystem::drawTouchControls(RenderSystem& r, int width, int height) {
  // The controls live in reference pixels of the screen, as the fingers do.
  const ScreenSpace screen = ScreenSpace::of(width, height);
  auto toWindow = [&](glm::vec2 centre, glm::vec2 size) {
    return SDL_FRect{(centre.x - size.x * 0.5f) * screen.scale, (centre.y - size.y * 0.5f) * screen.scale,
                     size.x * screen.scale, size.y * screen.scale};
  };
  // The service lists the active controls, so no walk over the scene is needed.
  TouchControls* service = r.world().service<TouchControls>();
  if (!service || !service->isShown()) return;
  for (TouchControl* control : service->controls()) {
    if (!control->isActiveAndEnabled() || !control->isShown()) continue;
    if (auto* stick = dynamic_cast<OnScreenJoystick*>(control)) {
      const glm::vec2 centre = stick->placedCenter(screen.size);
      drawSprite(r, stick->backgroundSprite, toWindow(centre, stick->size), SDL_Color{255, 255, 255, 200});
      glm::vec2 knob = stick->size * 0.45f;
      drawSprite(r, stick->knobSprite, toWindow(centre + stick->knobOffset(), knob), SDL_Color{255, 255, 255, 230});
    } else if (auto* button = dynamic_cast<OnScreenButton*>(control)) {
      Uint8 a = button->isPressed() ? 255 : 200;
      drawSprite(r, button->currentSprite(), toWindow(button->placedCenter(screen.size), button->size),
                 SDL_Color{255, 255, 255, a});
    }
  }
}

void UiSystem::drawTree(RenderSystem& r, const SceneObject& o, const UiRect& rect, float alpha, float scale,
                        int height) {
  if (alpha <= 0.f) return;
  SpriteBatch& batch = r.batch();
  SDL_FRect box = UiLayout::toScreen(rect, scale, height);
  if (auto* image = o.getComponent<Image>(); image && image->enabled()) {
    Color colour = image->color;
    const SpriteRef* spriteName = &image->sprite;
    if (auto* button = o.getComponent<Button>(); button && button->enabled()) {
      Button::State s = button->state();
      colour = multiply(colour, button->colorFor(s));
      if (!button->spriteFor(s).empty()) spriteName = &button->spriteFor(s);
    }
    SDL_Color tint = toSdl(colour, alpha);
    if (spriteName->empty()) {
      batch.drawScreenTexture(nullptr, box, tint);
    } else {
      const Sprite& sprite = r.sprites().sprite(spriteName->name);
      SDL_FRect dest = box;
      if (image->preserveAspect && sprite.source.w > 0 && sprite.source.h > 0) {
        float aspect = float(sprite.source.w) / float(sprite.source.h);
        float w = std::min(box.w, box.h * aspect), h = w / aspect;
        dest = {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
      }
      if (const Texture* sharp = sprite.isPlaceholder ? nullptr : imageTexture(spriteName->name, dest.w, dest.h))
        batch.drawScreenTexture(sharp, dest, tint);
      else
        batch.drawScreenTexture(sprite.texture.get(), dest, tint, 0, 0, &sprite.source);
    }
  }
  if (auto* text = o.getComponent<Text>(); text && text->enabled())
    drawLabel(r, *text, box, text->verticalAlignment, text->wrap, scale, alpha);

  // A masking scrolling area draws its children clipped to its rectangle, in a batch of their own.
  const auto* area = o.getComponent<ScrollRect>();
  const bool clip = area && area->enabled() && area->mask;
  SDL_Renderer* renderer = r.target().renderer();
  if (clip) {
    batch.end(renderer);
    const SDL_Rect pixels{int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.w)), int(std::ceil(box.h))};
    SDL_RenderSetClipRect(renderer, &pixels);
    batch.begin(r.view());
  }
  for (const auto& child : o.children()) {
    if (!child->activeSelf()) continue;
    float childAlpha = alpha;
    for (auto* g : child->getComponents<CanvasGroup>())
      if (g->enabled()) childAlpha *= std::clamp(g->alpha, 0.f, 1.f);
    drawTree(r, *child, UiLayout::childRect(*child, rect), childAlpha, scale, height);
  }
  if (clip) {
    batch.end(renderer);
    SDL_RenderSetClipRect(renderer, nullptr);
    batch.begin(r.view());
  }
}

void UiSystem::drawLabel(RenderSystem& r, const TextLabel& label, const SDL_FRect& box, int valign, bool wrap,
                         float scale, float alpha) {
  if (label.text.empty()) return;
  TextStyle style;
  style.pixelSize = std::max(1, int(std::lround(float(label.fontSize) * scale)));
  style.bold = label.font.bold();
  // Drawn white and tinted, so a fading or recoloured label keeps its cached texture.
  style.colour = {255, 255, 255, 255};
  style.align = alignOf(label.alignment);
  style.valign = valign <= 0 ? TextVAlign::Top : (valign == 1 ? TextVAlign::Middle : TextVAlign::Bottom);
  style.wrapWidth = wrap ? std::max(1, int(box.w)) : 0;
  auto rendered = text_.render(label.text, style);
  if (!rendered) return;
  SDL_FRect dest = TextRenderer::placeInBox(box, *rendered, style);
  r.batch().drawScreenTexture(rendered->texture.get(), dest, toSdl(label.color, alpha));
}

void UiSystem::drawScreenTexts(RenderSystem& r, ActiveComponents& registry) {
  // View-space positions are 0..1 of the whole output; offsets and font sizes scale as a
  // 1280x720 canvas does, so a label stays the size of the canvas icons next to it.
  const float width = float(r.view().pixelWidth), height = float(r.view().pixelHeight);
  const float scale = std::min(width / 1280.f, height / 720.f);
  std::vector<ScreenText*> labels = registry.list<ScreenText>();
  // One label per object, as a label is looked up by its object.
  std::erase_if(labels, [](ScreenText* t) { return t->text.empty() || t->object().getComponent<ScreenText>() != t; });
  // View-space labels stack by z: a label with a lower z (a shadow) lies behind.
  std::stable_sort(labels.begin(), labels.end(),
                   [](ScreenText* a, ScreenText* b) { return a->object().position().z < b->object().position().z; });
  for (ScreenText* t : labels) {
    glm::vec3 p = t->object().position();
    float x = p.x * width + t->pixelOffset.x * scale;
    float y = (1.f - p.y) * height - t->pixelOffset.y * scale;
    // A zero-width box at the point: alignment then decides which way the text runs from it.
    drawLabel(r, *t, SDL_FRect{x, y, 0.f, 0.f}, 0, false, scale, 1.f);
  }
}

}  // namespace engine

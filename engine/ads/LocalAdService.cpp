/*
 * Draws an advert as a card over the held game and runs it on real time. While a showing is on,
 * hold() adds up the elapsed time, takes the skip input and ends the showing; drawOverlay() paints
 * the card from the same elapsed time. Both get the skip button from skipButton(), so the area
 * that reacts matches the one drawn. After each showing a new loading delay starts, and until it
 * has passed no placement is ready.
 */
#include "engine/ads/LocalAdService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/text/TextRenderer.h"

namespace engine {

namespace {

constexpr float kReferenceHeight = 720.f;

// Edges count as inside.
bool inside(const SDL_FRect& r, float x, float y) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }

}  // namespace

LocalAdService::LocalAdService(World& world, RenderSystem& renderer, TextRenderer& text)
    : AdService(world.log), world_(world), text_(text) {
  renderer.addOverlay(this);
}

void LocalAdService::onInitialize() { readyAt_ = world_.time.realtimeSinceStartup + kLoadSeconds; }

// The placement's name plays no part: one loading time serves them all.
bool LocalAdService::placementReady(const std::string&) const { return world_.time.realtimeSinceStartup >= readyAt_; }

void LocalAdService::beginShowing(const std::string& placement) {
  rewarded_ = placement == kRewardedPlacement;
  length_ = rewarded_ ? kRewardedSeconds : kOrdinarySeconds;
  elapsed_ = 0.0;
  log_.info("adverts: showing '" + (placement.empty() ? std::string("default") : placement) + "'");
}

double LocalAdService::secondsLeft() const { return isShowing() ? std::max(0.0, length_ - elapsed_) : 0.0; }

// A rewarded advert can be closed from its first moment; an ordinary one from 2 of its 5 seconds
// on.
bool LocalAdService::canSkip() const { return isShowing() && (rewarded_ || elapsed_ >= kOrdinarySkippableAfter); }

// Anchored to the right and bottom edges. For a screen 1280 reference pixels wide it spans x 980
// to 1240 and y 610 to 680.
SDL_FRect LocalAdService::skipButton(float referenceWidth) {
  return SDL_FRect{referenceWidth - 300.f, kReferenceHeight - 110.f, 260.f, 70.f};
}

void LocalAdService::hold(double realDelta, const InputState& input) {
  if (!isShowing()) return;
  // A negative delta counts as zero, so the countdown never runs backwards.
  elapsed_ += std::max(0.0, realDelta);
  const bool finished = elapsed_ >= length_;
  // A showing whose time is up counts as finished even if skip is pressed in the same call, so a
  // reward earned at the last moment is kept.
  if (!finished && canSkip()) {
    // The pointer is compared without scaling, so screenSize and pointerPosition must both be in
    // the 720-high reference pixels.
    const SDL_FRect skip = skipButton(input.screenSize.x);
    const bool clicked = input.getPointerButtonDown() && inside(skip, input.pointerPosition.x, input.pointerPosition.y);
    if (clicked || input.getButtonDown("Cancel") || input.getKeyDown("escape")) {
      endShowing(AdResult::Skipped);
      // The result callback runs at the next frame start, so a show() made from it fails unless
      // this delay has already passed.
      readyAt_ = world_.time.realtimeSinceStartup + kLoadSeconds;
      return;
    }
  }
  if (finished) {
    endShowing(AdResult::Finished);
    readyAt_ = world_.time.realtimeSinceStartup + kLoadSeconds;
  }
}

void LocalAdService::drawText(RenderSystem& r, const std::string& text, int pixelSize, float centreX, float y,
                              SDL_Color colour) {
  TextStyle style;
  // In a very low window the scaled size shrinks towards zero; at 100 pixels high, 24 becomes 3
  // and is raised to 6 here.
  style.pixelSize = std::max(6, pixelSize);
  style.bold = true;
  style.colour = colour;
  auto rendered = text_.render(text, style);
  if (!rendered) return;
  const float w = float(rendered->width), h = float(rendered->height);
  r.batch().drawScreenTexture(rendered->texture.get(), {centreX - w * 0.5f, y, w, h});
}

void LocalAdService::drawPicture(RenderSystem& r, const std::string& name, SDL_FRect box) {
  if (!r.sprites().has(name)) return;
  const Sprite& sprite = r.sprites().sprite(name);
  // Keeps the picture's proportions inside the box, centred.
  const float aspect = sprite.size.y > 0.f ? sprite.size.x / sprite.size.y : 1.f;
  // Fits the width first, then falls back to the height. A picture twice as wide as high in a 520
  // by 170 box would be 260 high, so it becomes 340 by 170 with 90 free on each side.
  float w = box.w, h = box.w / std::max(0.01f, aspect);
  if (h > box.h) {
    h = box.h;
    w = h * aspect;
  }
  r.batch().drawScreenTexture(sprite.texture.get(), {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h},
                              SDL_Color{255, 255, 255, 255}, 0, 0, &sprite.source);
}

void LocalAdService::drawOverlay(RenderSystem& r, int width, int height) {
  if (!isShowing()) return;
  // Layout numbers are for a 720-high screen: at 1080, s is 1.5 and 28 becomes 42. The floor of 1
  // keeps s above zero for the division by it further down.
  const float s = float(std::max(1, height)) / kReferenceHeight;
  const float fullWidth = float(std::max(1, width));
  const float centre = fullWidth * 0.5f;
  r.batch().begin(r.view());
  // The card: night sky over the level's ground, like the game's own backdrop.
  r.batch().drawScreenTexture(nullptr, {0.f, 0.f, fullWidth, float(height)}, SDL_Color{24, 30, 64, 255});
  r.batch().drawScreenTexture(nullptr, {0.f, float(height) * 0.72f, fullWidth, float(height) * 0.28f},
                              SDL_Color{62, 120, 58, 255});
  r.batch().drawScreenTexture(nullptr, {0.f, float(height) * 0.72f, fullWidth, 10.f * s}, SDL_Color{120, 190, 80, 255});
  drawText(r, rewarded_ ? "WATCH TO EARN COINS" : "A WORD FROM VELORRA", int(28 * s), centre, 28.f * s,
           SDL_Color{255, 214, 90, 255});
  drawPicture(r, "logo", {centre - 260.f * s, 80.f * s, 520.f * s, 170.f * s});
  drawText(r, "Run, jump and blast through six changing worlds!", int(30 * s), centre, 270.f * s,
           SDL_Color{255, 255, 255, 255});
  // The hero facing the game's enemies, with the coins and gifts a run brings.
  const float ground = float(height) * 0.72f;
  // These figures stand on the ground: each is placed as far above the ground line as it is high.
  drawPicture(r, "hero_body_0", {centre - 380.f * s, ground - 170.f * s, 140.f * s, 170.f * s});
  drawPicture(r, "sentry", {centre - 230.f * s, ground - 110.f * s, 100.f * s, 110.f * s});
  drawPicture(r, "enemy_walker", {centre + 120.f * s, ground - 120.f * s, 120.f * s, 120.f * s});
  drawPicture(r, "enemy_brute", {centre + 250.f * s, ground - 150.f * s, 150.f * s, 150.f * s});
  drawPicture(r, "enemy_flyer", {centre + 330.f * s, 110.f * s, 110.f * s, 100.f * s});
  for (int i = 0; i < 4; ++i)
    drawPicture(r, "coin", {centre - 140.f * s + float(i) * 70.f * s, ground - 150.f * s, 50.f * s, 50.f * s});
  drawPicture(r, "gift_parachute", {centre - 440.f * s, 100.f * s, 100.f * s, 120.f * s});

  // The countdown, whole seconds rounded up, and the skip button once it may be used.
  const int left = int(std::ceil(secondsLeft()));
  char line[96];
  if (rewarded_)
    std::snprintf(line, sizeof line, "Reward in %d", left);
  else
    std::snprintf(line, sizeof line, "Advert ends in %d", left);
  drawText(r, line, int(34 * s), centre, ground + 40.f * s, SDL_Color{255, 255, 255, 255});
  // Goes to reference pixels and back to share the button with hold(). At 1920 by 1080 the width
  // becomes 1280, and the button's x of 980 becomes 1470 on screen.
  const SDL_FRect b = skipButton(fullWidth / s);
  const SDL_FRect box{b.x * s, b.y * s, b.w * s, b.h * s};
  if (canSkip()) {
    r.batch().drawScreenTexture(nullptr, box, SDL_Color{20, 20, 28, 220});
    // Inset by 3 scaled pixels, which leaves the darker box behind it visible as a border.
    r.batch().drawScreenTexture(nullptr, {box.x + 3.f * s, box.y + 3.f * s, box.w - 6.f * s, box.h - 6.f * s},
                                SDL_Color{250, 250, 250, 235});
    drawText(r, rewarded_ ? "Close (no coins)" : "Skip advert", int(26 * s), box.x + box.w * 0.5f,
             box.y + box.h * 0.5f - 17.f * s, SDL_Color{24, 30, 64, 255});
  } else {
    // Reached only by an ordinary advert in its first 2 seconds, so the number is above zero; at
    // 0.5 seconds it reads 2.
    std::snprintf(line, sizeof line, "Skip in %d", int(std::ceil(kOrdinarySkippableAfter - elapsed_)));
    drawText(r, line, int(24 * s), box.x + box.w * 0.5f, box.y + box.h * 0.5f - 15.f * s,
             SDL_Color{200, 200, 210, 255});
  }
  r.batch().end(r.target().renderer());
}

}  // namespace engine

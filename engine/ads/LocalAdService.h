#pragma once
#include <string>

#include <SDL_rect.h>

#include "engine/ads/AdService.h"
#include "engine/render/RenderOverlay.h"

namespace engine {

class RenderSystem;
class TextRenderer;
class World;

// The advertising service of desktop and web play: no network, nothing tracked. A showing is a
// full-screen card drawn over the held game, promoting the game itself with its own pictures
// and a countdown on real time. It finishes when the countdown ends; an ordinary advert can be
// skipped once its skippable part is over, a rewarded one closed at any time (skipped, no
// reward). A placement is ready kLoadSeconds of real time after initialisation and after each
// showing. Registers itself as an overlay of `renderer`, on top of everything drawn so far,
// so it must outlive the renderer's frames.
class LocalAdService final : public AdService, public RenderOverlay {
 public:
  static constexpr double kLoadSeconds = 1.0;
  static constexpr double kOrdinarySeconds = 5.0;
  static constexpr double kOrdinarySkippableAfter = 2.0;
  static constexpr double kRewardedSeconds = 6.0;

  LocalAdService(World& world, RenderSystem& renderer, TextRenderer& text);

  bool holdsGame() const override { return isShowing(); }
  // Runs the countdown and takes the skip: a click or touch on the skip button, or Cancel.
  void hold(double realDelta, const InputState& input) override;
  void drawOverlay(RenderSystem& renderer, int width, int height) override;

  // Seconds left of the showing in flight.
  double secondsLeft() const;
  bool canSkip() const;
  // The skip button in reference pixels of the screen (720 high, y down), for a screen
  // `referenceWidth` of them across.
  static SDL_FRect skipButton(float referenceWidth);

 protected:
  void onInitialize() override;
  bool placementReady(const std::string& placement) const override;
  void beginShowing(const std::string& placement) override;

 private:
  void drawText(RenderSystem& r, const std::string& text, int pixelSize, float centreX, float y, SDL_Color colour);
  void drawPicture(RenderSystem& r, const std::string& sprite, SDL_FRect box);

  World& world_;
  TextRenderer& text_;
  double readyAt_ = 0.0;
  double elapsed_ = 0.0;
  double length_ = 0.0;
  bool rewarded_ = false;
};

}  // namespace engine

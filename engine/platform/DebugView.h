#pragma once
#include <deque>
#include <string>

#include <SDL_pixels.h>
#include <glm/vec2.hpp>

#include "engine/render/RenderOverlay.h"

namespace engine {

class RenderSystem;
class TextRenderer;
class World;

// Drawn over the game when switched on (F3, `--debug-view`): every collider the physics world
// holds (solid and trigger in two colours), the main camera's follow bounds and dead zone, and
// a line with the frame rate and the object count. The follow settings are read by name through
// reflection from a component called "CameraFollow" on the main camera's object (fields
// minXAndY, maxXAndY, xMargin, yMargin), so the engine needs no game type.
class DebugView final : public RenderOverlay {
 public:
  static constexpr SDL_Color kSolidColour{40, 255, 90, 255};
  static constexpr SDL_Color kTriggerColour{255, 60, 220, 255};
  static constexpr SDL_Color kBoundsColour{255, 230, 40, 255};
  static constexpr SDL_Color kDeadZoneColour{40, 220, 255, 255};

  // Registers itself with `renderer` after the user interface, so it draws on top.
  DebugView(RenderSystem& renderer, TextRenderer& text);

  bool enabled = false;

  void drawOverlay(RenderSystem& renderer, int width, int height) override;
  // The status line of the last frame drawn ("60.0 fps  212 objects  35 colliders").
  const std::string& statusLine() const { return status_; }

 private:
  void drawFollowSettings(RenderSystem& renderer, float thickness);
  void drawStatus(RenderSystem& renderer, float scale);

  TextRenderer& text_;
  std::deque<double> frameTimes_;  // real time of recent frames, for the frame rate
  std::string status_;
};

}  // namespace engine

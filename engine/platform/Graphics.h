#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/platform/DebugView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class World;

// Everything that draws a world, set up the same way for a window and off-screen frames: the
// target, the renderer with the sprites, the fonts and the user interface, and the animation
// content. Must be destroyed before the world it serves.
class Graphics {
 public:
  struct Options {
    std::string contentRoot;  // holds sprites/sprites.json and animations/
    bool window = false;      // false: an off-screen surface of width x height
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Velorra";
    // Rasterised sprites are kept in its folder "sprites" between runs; empty: not kept.
    std::string cacheFolder;
  };

  // Null (error logged on the world) when the target cannot be made.
  static std::unique_ptr<Graphics> create(World& world, const Options& options);
  // Animation content only (headless runs without frames still play clips and events).
  static std::unique_ptr<AnimationLibrary> animationOnly(World& world, const std::string& contentRoot);

  RenderTarget& target() { return *target_; }
  RenderSystem& renderer() { return *renderer_; }
  UiSystem& ui() { return *ui_; }
  AnimationLibrary& animations() { return *animations_; }
  // Colliders, camera bounds, frame rate and object count over the game (off at first).
  DebugView& debugView() { return *debug_; }

 private:
  Graphics() = default;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<RenderSystem> renderer_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<DebugView> debug_;
  std::unique_ptr<AnimationLibrary> animations_;
};

}  // namespace engine

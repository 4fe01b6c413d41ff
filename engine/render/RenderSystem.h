#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ServiceRegistration.h"
#include "engine/core/Subsystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/View2D.h"

namespace engine {

class World;
class RenderOverlay;
class SpriteRenderer;
class TrailRenderer;
class ParticleSystem;
class Camera;

// Creation settings of the renderer.
struct RenderSystemDef {
  // The sprite manifest (content/sprites/sprites.json); empty: no sprites (placeholders).
  std::string spriteManifest;
  // Where rasterised sprites are kept between runs; empty: nowhere (rasterised each start).
  std::string spriteCacheFolder;
};

// Draws the world each frame over the whole output: every active sprite renderer, trail and
// particle system (the drawables listed by the world's ActiveComponents, in scene order)
// through the main camera, in sorting-layer order, then the overlays (the user interface). The
// camera keeps its height in world units; a wider output shows more width. Saves the frame as
// PNG on request before showing it.
class RenderSystem final : public Subsystem {
 public:
  RenderSystem(World& world, RenderTarget& target, const RenderSystemDef& def = {});
  ~RenderSystem() override;

  void render() override;
  // Draws the current state without showing it (tests read the pixels afterwards).
  void drawFrame();

  // Draws only the frames a screenshot is requested for (headless runs that save pictures);
  // the frames between keep the view and trails up to date, so the pictures are the same.
  void setDrawOnlyScreenshots(bool on) { drawOnlyScreenshots_ = on; }

  // The next frame drawn is also written to `path` as PNG.
  void requestScreenshot(const std::string& path) { screenshotPath_ = path; }
  // False when the last screenshot could not be written (logged).
  bool lastScreenshotOk() const { return lastScreenshotOk_; }

  void addOverlay(RenderOverlay* overlay) { overlays_.push_back(overlay); }

  World& world() { return world_; }
  RenderTarget& target() { return target_; }
  SpriteLibrary& sprites() { return *sprites_; }
  SpriteBatch& batch() { return batch_; }
  // The view of the last frame (the whole output).
  const View2D& view() const { return view_; }
  // Frames drawn so far.
  long framesDrawn() const { return frames_; }
  // SDL draw calls of the last drawn frame (world and overlays), and the world's shapes left
  // out because they were outside the view.
  long lastFrameDrawCalls() const { return lastFrameCalls_; }
  std::size_t lastFrameCulled() const { return lastFrameCulled_; }

 private:
  int layerOf(const std::string& sortingLayer);
  // Sets the main camera's viewport to the whole output and view_ from it; the camera or null.
  Camera* updateView();
  void keepUpWithoutDrawing();
  void drawSprite(SpriteRenderer& r);
  void drawTrail(TrailRenderer& t, double now);
  void drawParticles(ParticleSystem& p);

  World& world_;
  RenderTarget& target_;
  RenderSystemDef def_;
  std::unique_ptr<SpriteLibrary> sprites_;
  SpriteBatch batch_;
  bool software_ = false;
  long spriteGeneration_ = -1;
  View2D view_;
  std::vector<RenderOverlay*> overlays_;
  std::string screenshotPath_;
  bool lastScreenshotOk_ = true;
  bool drawOnlyScreenshots_ = false;
  long frames_ = 0;
  long lastFrameCalls_ = 0;
  std::size_t lastFrameCulled_ = 0;
  ServiceRegistration registration_;
};

}  // namespace engine

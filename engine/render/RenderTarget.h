#pragma once

#include "engine/log/Log.h"
#include "engine/render/PixelImage.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

// Creation settings of a window target.
struct RenderTargetDef {
  std::string title = "Velorra";
  int width = 1280;  // window size in screen pixels
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool fullscreen = false;  // desktop fullscreen at start
};

// Where frames are drawn: a window with its own renderer, or an off-screen surface
// drawn by SDL's software renderer (headless runs, tests). Both take the same drawing
// code. Textures made for one target's renderer belong to it: free them first.
class RenderTarget {
 public:
  // Opens a window and its renderer; initialises SDL video as needed. Null on failure
  // (logged). Falls back to the software renderer when no accelerated one exists. `log`
  // receives this target's failures and must outlive it.
  static std::unique_ptr<RenderTarget> createWindow(Log& log, const RenderTargetDef& def = {});
  // A width x height ARGB surface with a software renderer; needs no video driver.
  static std::unique_ptr<RenderTarget> createOffscreen(Log& log, int width, int height);

  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // Null for an off-screen target.
  SDL_Window* window() const { return window_; }
  bool isOffscreen() const { return window_ == nullptr; }

  // Current output size in pixels (follows window resizes).
  int pixelWidth() const;
  int pixelHeight() const;

  // Starts a frame: clears the whole output, viewport reset.
  void clear(SDL_Color colour = {0, 0, 0, 255});
  // Shows the frame (a window) or finishes it (off-screen). Read pixels before this.
  void present();

  // Desktop fullscreen on or off; false when the target has no window or SDL refuses.
  bool setFullscreen(bool on);
  bool isFullscreen() const;

  // The current frame as ARGB pixels; empty on failure (logged).
  PixelImage readPixels() const;
  // readPixels() written as PNG; false on failure (logged with the path).
  bool savePng(const std::string& path) const;

 private:
  explicit RenderTarget(Log& log) : log_(log) {}

  Log& log_;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ownsVideo_ = false;
};

}  // namespace engine

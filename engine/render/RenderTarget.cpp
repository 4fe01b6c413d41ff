/*
 * Sets up an SDL renderer over either a window or a surface in memory, and clears, shows and reads
 * back its output through the same calls for both. The two factories fill a RenderTarget step by
 * step; when a step fails they return null and the destructor releases what was already made. A
 * frame runs from clear through the drawing to present, and readPixels or savePng must come before
 * present. Fullscreen switching depends on window_, which stays null for an off-screen target.
 */
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {
std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }
}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::createWindow(Log& log, const RenderTargetDef& def) {
  // SDL counts these starts, so each success needs one matching quit. ownsVideo_ is set only after
  // success, and the destructor then pays it back on every later exit.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log.error(std::string("RenderTarget: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<RenderTarget> target(new RenderTarget(log));
  target->ownsVideo_ = true;

  // SDL's 2D renderers never test depth: without a depth buffer the browser's WebGL has none to
  // clear and keep for every frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // On a high-DPI display the output may have more pixels than the window size says, for example
  // 2560x1440 for a 1280x720 window, so sizes are asked from the renderer instead.
  Uint32 windowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) windowFlags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  target->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                     def.height, windowFlags);
  if (!target->window_) {
    log.error("RenderTarget: cannot open a " + size(def.width, def.height) + " window: " + SDL_GetError());
    return nullptr;
  }
  const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!target->renderer_) {
    // The reason is logged before the second attempt, which could replace SDL's error text.
    log.warning(std::string("RenderTarget: no accelerated renderer (") + SDL_GetError() + "), using software");
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
  }
  if (!target->renderer_) {
    log.error(std::string("RenderTarget: cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  // Reports the flags of the renderer actually obtained, which may differ from those requested.
  // The query serves only the log, so its failure does not stop creation.
  if (SDL_GetRendererInfo(target->renderer_, &info) == 0)
    log.info(std::string("RenderTarget: drawing with the ") + (info.name ? info.name : "unknown") + " renderer (" +
             ((info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software") +
             ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync") + ")");
  // SDL starts with blending off for lines and filled shapes; without this a translucent fill
  // would overwrite what lies beneath it.
  SDL_SetRenderDrawBlendMode(target->renderer_, SDL_BLENDMODE_BLEND);
  return target;
}

std::unique_ptr<RenderTarget> RenderTarget::createOffscreen(Log& log, int width, int height) {
  if (width <= 0 || height <= 0) {
    log.error("RenderTarget: off-screen size " + size(width, height) + " is not positive");
    return nullptr;
  }
  std::unique_ptr<RenderTarget> target(new RenderTarget(log));
  // The renderer draws straight into this surface, so the target keeps it for as long as the
  // renderer exists.
  target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target->surface_) {
    log.error("RenderTarget: cannot allocate " + size(width, height) + " surface: " + SDL_GetError());
    return nullptr;
  }
  target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
  if (!target->renderer_) {
    log.error(std::string("RenderTarget: cannot create software renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(target->renderer_, SDL_BLENDMODE_BLEND);
  return target;
}

// The renderer goes first because it uses the surface or window, and video stops last, once the
// window is gone. The checks let this run on a half-built target.
RenderTarget::~RenderTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int RenderTarget::pixelWidth() const {
  // Starting from 0 means a failed size query reports 0, which readPixels turns into an empty
  // image.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderTarget::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void RenderTarget::clear(SDL_Color colour) {
  // SDL_RenderClear ignores the viewport; the reset is for the drawing that follows, so it starts
  // on the whole output.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderClear(renderer_);
}

void RenderTarget::present() { SDL_RenderPresent(renderer_); }

bool RenderTarget::setFullscreen(bool on) {
  if (!window_) return false;
  // Flag 0 returns to a normal window.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_.error(std::string("RenderTarget: cannot switch fullscreen: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool RenderTarget::isFullscreen() const {
  // SDL's desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test recognises
  // the mode that setFullscreen and createWindow use.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

PixelImage RenderTarget::readPixels() const {
  PixelImage image(pixelWidth(), pixelHeight());
  if (image.isEmpty()) return image;
  // Read the whole output, whatever viewport the last draw left set.
  SDL_Rect oldViewport;
  SDL_RenderGetViewport(renderer_, &oldViewport);
  SDL_RenderSetViewport(renderer_, nullptr);
  // The row length is width * 4 without padding, matching how PixelImage indexes its pixels.
  const int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels().data(), image.width() * 4);
  // Restored before rc is checked, so a failed read also leaves the caller's viewport as it was.
  SDL_RenderSetViewport(renderer_, &oldViewport);
  if (rc != 0) {
    log_.error(std::string("RenderTarget: cannot read pixels: ") + SDL_GetError());
    return {};
  }
  return image;
}

bool RenderTarget::savePng(const std::string& path) const {
  const PixelImage image = readPixels();
  // Stops here when reading gave no pixels, so the encoder is not asked to write an empty image.
  if (image.isEmpty()) return false;
  return image.savePng(path, log_);
}

}  // namespace engine

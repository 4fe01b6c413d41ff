#include "engine/render/RenderTarget.h"

namespace engine {

std::unique_ptr<RenderTarget> RenderTarget::createWindow(const RenderTargetDef& def) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: cannot start video: %s", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<RenderTarget> target(new RenderTarget());
  target->ownsVideo_ = true;

  Uint32 windowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) windowFlags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  target->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                     def.height, windowFlags);
  if (!target->window_) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: cannot open a %dx%d window: %s", def.width, def.height,
                 SDL_GetError());
    return nullptr;
  }
  const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!target->renderer_) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: no accelerated renderer (%s), using software",
                SDL_GetError());
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!target->renderer_) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: cannot create a renderer: %s", SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(target->renderer_, SDL_BLENDMODE_BLEND);
  return target;
}

std::unique_ptr<RenderTarget> RenderTarget::createOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: off-screen size %dx%d is not positive", width, height);
    return nullptr;
  }
  std::unique_ptr<RenderTarget> target(new RenderTarget());
  target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target->surface_) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: cannot allocate %dx%d surface: %s", width, height,
                 SDL_GetError());
    return nullptr;
  }
  target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
  if (!target->renderer_) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: cannot create software renderer: %s", SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(target->renderer_, SDL_BLENDMODE_BLEND);
  return target;
}

RenderTarget::~RenderTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int RenderTarget::pixelWidth() const {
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
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderClear(renderer_);
}

void RenderTarget::present() { SDL_RenderPresent(renderer_); }

bool RenderTarget::setFullscreen(bool on) {
  if (!window_) return false;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: cannot switch fullscreen: %s", SDL_GetError());
    return false;
  }
  return true;
}

bool RenderTarget::isFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

PixelImage RenderTarget::readPixels() const {
  PixelImage image(pixelWidth(), pixelHeight());
  if (image.isEmpty()) return image;
  // Read the whole output, whatever viewport the last draw left set.
  SDL_Rect oldViewport;
  SDL_RenderGetViewport(renderer_, &oldViewport);
  SDL_RenderSetViewport(renderer_, nullptr);
  const int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels().data(), image.width() * 4);
  SDL_RenderSetViewport(renderer_, &oldViewport);
  if (rc != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "RenderTarget: cannot read pixels: %s", SDL_GetError());
    return {};
  }
  return image;
}

bool RenderTarget::savePng(const std::string& path) const {
  const PixelImage image = readPixels();
  if (image.isEmpty()) return false;
  return image.savePng(path);
}

}  // namespace engine

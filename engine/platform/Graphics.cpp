/*
 * Builds what is needed to draw a world, in order of dependence: the target, then fonts, renderer,
 * interface, debug view and animations. The members are declared in the same order, so they are
 * destroyed in reverse and nothing outlives what it was built on.
 */
#include "engine/platform/Graphics.h"

#include "engine/core/World.h"

namespace engine {

std::unique_ptr<Graphics> Graphics::create(World& world, const Options& o) {
  // The constructor is private, out of reach of make_unique.
  std::unique_ptr<Graphics> g(new Graphics());
  if (o.window) {
    RenderTargetDef def;
    def.title = o.title;
    def.width = o.width;
    def.height = o.height;
    def.fullscreen = o.fullscreen;
    def.vsync = o.vsync;
    g->target_ = RenderTarget::createWindow(world.log, def);
  } else {
    g->target_ = RenderTarget::createOffscreen(world.log, o.width, o.height);
  }
  if (!g->target_) {
    world.log.error(std::string("cannot open the ") + (o.window ? "window" : "off-screen target") + ": " +
                    SDL_GetError());
    return nullptr;
  }
  g->fonts_ = std::make_unique<FontLibrary>(world.log, FontLibraryDef::forContent(o.contentRoot));
  RenderSystemDef def;
  // An empty root or cache folder leaves the definition's own default in place.
  if (!o.contentRoot.empty()) def.spriteManifest = o.contentRoot + "/sprites/sprites.json";
  if (!o.cacheFolder.empty()) def.spriteCacheFolder = o.cacheFolder + "/sprites";
  g->renderer_ = std::make_unique<RenderSystem>(world, *g->target_, def);
  g->ui_ = std::make_unique<UiSystem>(*g->renderer_, *g->fonts_, def.spriteManifest);
  // Borrows the interface's text renderer, so ui_ must exist by now.
  g->debug_ = std::make_unique<DebugView>(*g->renderer_, g->ui_->text());
  g->animations_ = std::make_unique<AnimationLibrary>(world, o.contentRoot);
  return g;
}

std::unique_ptr<AnimationLibrary> Graphics::animationOnly(World& world, const std::string& contentRoot) {
  return std::make_unique<AnimationLibrary>(world, contentRoot);
}

}  // namespace engine

#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ActiveComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
SDL_Color toSdl(const Color& c, float alpha = 1.f) {
  auto byte = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}
Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

RenderSystem::RenderSystem(World& world, RenderTarget& target, const RenderSystemDef& def)
    : world_(world), target_(target), def_(def), batch_(world.log) {
  // Software drawing fills geometry pixel by pixel; its rectangle copies are far cheaper.
  SDL_RendererInfo info;
  const bool software = !target.renderer() || SDL_GetRendererInfo(target.renderer(), &info) != 0 ||
                        (info.flags & SDL_RENDERER_ACCELERATED) == 0;
  software_ = software;
  batch_.setRectangleCopies(software);
  sprites_ = std::make_unique<SpriteLibrary>(target.renderer(), world.log);
  sprites_->setCacheFolder(def.spriteCacheFolder);
  if (!def.spriteManifest.empty() && !sprites_->loadManifest(def.spriteManifest))
    world_.log.error("sprite manifest '" + def.spriteManifest + "' does not load");
  if (!world_.service<ActiveComponents>())
    world_.log.error("the renderer has no ActiveComponents registry in its world: nothing of the scene is drawn");
  registration_ = world_.provide<RenderSystem>(*this);
}

RenderSystem::~RenderSystem() { registration_.reset(); }

int RenderSystem::layerOf(const std::string& sortingLayer) {
  int i = world_.project.sortingLayerIndex(sortingLayer);
  return i < 0 ? 0 : i;
}

void RenderSystem::render() {
  if (drawOnlyScreenshots_ && screenshotPath_.empty()) {
    keepUpWithoutDrawing();
    return;
  }
  drawFrame();
  if (!screenshotPath_.empty()) {
    lastScreenshotOk_ = target_.savePng(screenshotPath_);
    if (!lastScreenshotOk_) world_.log.error("screenshot '" + screenshotPath_ + "' could not be written");
    screenshotPath_.clear();
  }
  target_.present();
}

Camera* RenderSystem::updateView() {
  const SDL_Rect whole{0, 0, std::max(1, target_.pixelWidth()), std::max(1, target_.pixelHeight())};
  Camera* camera = Camera::main(world_);
  if (camera) {
    camera->viewport = whole;
    view_ = camera->viewFor(whole);
  } else {
    view_ = View2D{};
    view_.pixelWidth = whole.w;
    view_.pixelHeight = whole.h;
  }
  return camera;
}

void RenderSystem::keepUpWithoutDrawing() {
  // What a drawn frame would leave behind: the camera's viewport (world-to-screen answers)
  // and the trails' points, so the next drawn frame is the one a run drawing every frame shows.
  updateView();
  const double now = world_.time.time;
  if (auto* registry = world_.service<ActiveComponents>())
    for (Drawable* d : registry->list<Drawable>())
      if (d->drawableKind() == Drawable::Kind::Trail) static_cast<TrailRenderer&>(*d).record(now);
}

void RenderSystem::drawFrame() {
  SDL_Renderer* r = target_.renderer();
  int w = target_.pixelWidth(), h = target_.pixelHeight();
  // The camera's background is the clear colour: a clear costs far less than a full-screen
  // rectangle on renderers that fill pixels one by one (the browser's software WebGL).
  SDL_Color bg{0, 0, 0, 255};
  if (Camera* camera = updateView()) {
    bg = toSdl(camera->backgroundColor);
    bg.a = 255;
  }
  target_.clear(bg);
  sprites_->setViewScale(view_.pixelsPerUnit());
  // New atlas pages may take the old ones' places: a picture of the old pixels is no use.
  if (sprites_->generation() != spriteGeneration_) {
    spriteGeneration_ = sprites_->generation();
    batch_.forgetSteadyBackdrop();
  }

  const long callsBefore = batch_.totalDrawCalls();
  batch_.begin(view_);
  // Software drawing copies rectangles instead, already cheap and texel-exact.
  if (!software_) batch_.keepSteadyBackdrop(bg);
  double now = world_.time.time;
  if (auto* registry = world_.service<ActiveComponents>()) {
    for (Drawable* d : registry->list<Drawable>()) {
      switch (d->drawableKind()) {
        case Drawable::Kind::Sprite:
          drawSprite(static_cast<SpriteRenderer&>(*d));
          break;
        case Drawable::Kind::Trail:
          drawTrail(static_cast<TrailRenderer&>(*d), now);
          break;
        case Drawable::Kind::Particles:
          drawParticles(static_cast<ParticleSystem&>(*d));
          break;
      }
    }
  }
  lastFrameCulled_ = batch_.culledCount();
  batch_.end(r);

  for (RenderOverlay* overlay : overlays_) overlay->drawOverlay(*this, w, h);
  lastFrameCalls_ = batch_.totalDrawCalls() - callsBefore;
  ++frames_;
}

void RenderSystem::drawSprite(SpriteRenderer& s) {
  const Sprite* sprite = s.resolve(*sprites_);
  if (!sprite) return;
  SceneObject& o = s.object();
  glm::vec3 p = o.position(), scale = o.lossyScale();
  SpriteInstance in;
  in.position = {p.x, p.y};
  in.rotationDegrees = o.eulerAngles().z;
  in.scale = {std::fabs(scale.x), std::fabs(scale.y)};
  in.flipX = (scale.x < 0.f) != s.flipX;
  in.flipY = (scale.y < 0.f) != s.flipY;
  // Turned about its x or y axis (a coin flipping, a tumbling flare): drawn as the orthographic
  // view sees it, its local axes projected onto the view plane, so it narrows edge-on and shows
  // its mirror image from behind. The matrix carries scale and mirroring.
  const glm::mat4 m = o.localToWorld();
  if (std::fabs(m[0].z) > 1e-6f || std::fabs(m[1].z) > 1e-6f) {
    in.turnedInDepth = true;
    in.axisX = {m[0].x, m[0].y};
    in.axisY = {m[1].x, m[1].y};
    in.flipX = s.flipX;
    in.flipY = s.flipY;
  }
  in.tint = toSdl(s.color);
  in.layer = layerOf(s.sortingLayer);
  in.order = s.orderInLayer;
  batch_.drawSprite(*sprite, in);
}

void RenderSystem::drawTrail(TrailRenderer& t, double now) {
  t.record(now);
  const auto& pts = t.points();
  if (pts.size() < 2) return;
  int layer = layerOf(t.sortingLayer);
  float life = std::max(t.time, 1e-4f);
  // Each segment is a quad of two triangles; its colour and width follow the age at its head.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const auto& a = pts[i];
    const auto& b = pts[i + 1];
    glm::vec2 d = b.position - a.position;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-6f) continue;
    glm::vec2 n{-d.y / len, d.x / len};
    float ageA = std::clamp(static_cast<float>(now - a.born) / life, 0.f, 1.f);
    float ageB = std::clamp(static_cast<float>(now - b.born) / life, 0.f, 1.f);
    float wa = (t.startWidth + (t.endWidth - t.startWidth) * ageA) * 0.5f;
    float wb = (t.startWidth + (t.endWidth - t.startWidth) * ageB) * 0.5f;
    SDL_Color col = toSdl(lerp(t.startColor, t.endColor, (ageA + ageB) * 0.5f));
    glm::vec2 a0 = a.position + n * wa, a1 = a.position - n * wa, b0 = b.position + n * wb, b1 = b.position - n * wb;
    batch_.drawTriangle(a0, a1, b1, col, layer, t.orderInLayer);
    batch_.drawTriangle(a0, b1, b0, col, layer, t.orderInLayer);
  }
}

void RenderSystem::drawParticles(ParticleSystem& p) {
  if (p.particles().empty()) return;
  const Sprite* sprite = p.sprite.empty() ? nullptr : &sprites_->sprite(p.sprite.name);
  int layer = layerOf(p.sortingLayer);
  for (const auto& q : p.particles()) {
    float t = std::clamp(q.age / q.lifetime, 0.f, 1.f);
    float size = p.startSize + (p.endSize - p.startSize) * t;
    if (size <= 0.f) continue;
    SpriteInstance in;
    in.position = q.position;
    in.tint = toSdl(lerp(p.startColor, p.endColor, t));
    in.layer = layer;
    in.order = p.orderInLayer;
    if (sprite)
      batch_.drawTexture(sprite->texture.get(), sprite->source, {size, size}, {0.5f, 0.5f}, in);
    else
      batch_.drawRect({size, size}, in);
  }
}

}  // namespace engine

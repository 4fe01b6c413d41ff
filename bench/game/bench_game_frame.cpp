// The drawn Game frame on the off-screen software renderer (1280x720), the drawing path of
// screenshots, headless tests and machines without a GPU:
// (a) the engine's frame (sprites through SpriteBatch with rectangle copies, the interface)
//     against a bare SDL_RenderCopy loop of the same textures and rectangles, and against the
//     engine with every quad as geometry;
// (b) draw calls per frame with 5 and with 500 walkers in the level (most of them off screen).
// Prints:
//   frame sprites=S drawn_us=E geometry_us=G bare_us=B ratio=E/B geometry_ratio=G/B
//   calls walkers=N geometry_calls=G software_calls=C culled=K
// (software_calls counts each rectangle copy; an accelerated renderer makes the geometry calls)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/render/ActiveComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Session {
  GameSession session;
  engine::RenderSystem* renderer = nullptr;
  bool open() {
    GameSession::Options options;
    options.contentRoot = GameSession::findContentRoot("");
    options.echoLog = false;
    options.prefsFolder = "";  // set below
    char folder[] = "/tmp/velorra-bench-XXXXXX";
    if (!mkdtemp(folder)) return false;
    options.prefsFolder = folder;
    std::string error;
    if (!session.open(options, &error)) {
      std::fprintf(stderr, "bench: %s\n", error.c_str());
      return false;
    }
    engine::Graphics::Options g;
    if (!session.openGraphics(g, &error) || !session.start("Game")) return false;
    renderer = &session.graphics()->renderer();
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      session.input().beginFrame();
      session.frame(1.0 / 60.0);
    }
  }
};

// Microseconds per drawn frame, median of five runs of `frames` frames.
double timeDraw(engine::RenderSystem& r, int frames) {
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
      r.drawFrame();
      SDL_RenderFlush(r.target().renderer());
    }
    runs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames);
  }
  std::sort(runs.begin(), runs.end());
  return runs[2];
}

struct Blit {
  SDL_Texture* texture;
  SDL_Rect source;
  SDL_FRect dest;
};

// The sprites of the frame as plain copies: what the frame costs at SDL's own floor.
std::vector<Blit> blitsOf(GameSession& session, engine::RenderSystem& r) {
  std::vector<Blit> out;
  auto* active = session.world().service<engine::ActiveComponents>();
  const engine::View2D& view = r.view();
  for (engine::Drawable* d : active->list<engine::Drawable>()) {
    if (d->drawableKind() != engine::Drawable::Kind::Sprite) continue;
    auto* s = static_cast<engine::SpriteRenderer*>(d);
    const engine::Sprite* sprite = s->resolve(r.sprites());
    if (!sprite || !sprite->texture) continue;
    const glm::vec3 p = s->object().position(), scale = s->object().lossyScale();
    const glm::vec2 size = sprite->size * glm::vec2(std::fabs(scale.x), std::fabs(scale.y));
    const glm::vec2 bl = glm::vec2(p.x, p.y) - size * sprite->pivot;
    const glm::vec2 a = view.worldToScreen(bl + glm::vec2(0, size.y)),
                    b = view.worldToScreen(bl + glm::vec2(size.x, 0));
    if (b.x < 0 || b.y < 0 || a.x > view.pixelWidth || a.y > view.pixelHeight) continue;
    out.push_back({sprite->texture->sdl(), sprite->source, {a.x, a.y, b.x - a.x, b.y - a.y}});
  }
  return out;
}

double timeBare(SDL_Renderer* renderer, const std::vector<Blit>& blits, int frames) {
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      for (const Blit& b : blits) SDL_RenderCopyF(renderer, b.texture, &b.source, &b.dest);
      SDL_RenderFlush(renderer);
    }
    runs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames);
  }
  std::sort(runs.begin(), runs.end());
  return runs[2];
}

}  // namespace

int main() {
  Session s;
  if (!s.open()) return 1;
  s.frames(120);
  constexpr int kFrames = 30;
  const double drawn = timeDraw(*s.renderer, kFrames);
  s.renderer->batch().setRectangleCopies(false);
  const double geometry = timeDraw(*s.renderer, kFrames);
  s.renderer->batch().setRectangleCopies(true);
  const std::vector<Blit> blits = blitsOf(s.session, *s.renderer);
  const double bare = timeBare(s.renderer->target().renderer(), blits, kFrames);
  std::printf("frame sprites=%zu drawn_us=%.0f geometry_us=%.0f bare_us=%.0f ratio=%.2f geometry_ratio=%.2f\n",
              blits.size(), drawn, geometry, bare, drawn / bare, geometry / bare);

  // Walkers spread along the level, as far as fifty screens either way.
  int walkers = 0;
  for (auto* o : s.session.world().findAllWithTag("Enemy")) walkers += o->activeInHierarchy() ? 1 : 0;
  for (int target : {5, 500}) {
    for (int i = walkers; i < target; ++i) {
      const float x = (i % 2 ? 1.f : -1.f) * float(10 + (i * 37) % 900);
      s.session.world().spawn(engine::TemplateRef{"Walker"}, {x, 2.f, 0.f}, glm::quat(1, 0, 0, 0));
    }
    walkers = std::max(walkers, target);
    s.frames(2);
    s.renderer->drawFrame();
    const long withCopies = s.renderer->lastFrameDrawCalls();
    // As an accelerated renderer draws: every quad as geometry, one call per texture run.
    s.renderer->batch().setRectangleCopies(false);
    s.renderer->drawFrame();
    s.renderer->batch().setRectangleCopies(true);
    std::printf("calls walkers=%d geometry_calls=%ld software_calls=%ld culled=%zu\n", target,
                s.renderer->lastFrameDrawCalls(), withCopies, s.renderer->lastFrameCulled());
  }
  return 0;
}

// Sprites per frame through SpriteBatch against the same quads in one hand-built
// SDL_RenderGeometry call, on the off-screen software renderer at 1280x720.
// The same sprites are also drawn through the scene: objects with SpriteRenderer components
// drawn by RenderSystem (object walk, component look-up, sorting, batching).
// Prints: sprites n=N engine_s=E bare_s=B ratio=R scene_s=S scene_ratio=Q
// Then the frame cost of drawing and of the interface beside objects that draw nothing: 100
// sprites alone against the same 100 beside 10,000 objects that each carry a component that
// draws nothing, on a 1x1 target so that SDL rasterises (almost) nothing and the engine's own
// work is what is timed.
// Prints: idle objects=N alone_us=A beside_us=B ratio=R
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/ActiveComponents.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int kFrames = 200;
constexpr const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 32 32'>"
    "<circle cx='16' cy='16' r='14' fill='#e04020'/><rect x='10' y='10' width='12' height='12' fill='#ffd000'/>"
    "</svg>";

struct Placement {
  glm::vec2 position;
  float rotation;
  int layer;
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A component that draws nothing and has no per-frame work.
class Idle : public engine::Component {
 public:
  static void describe(engine::TypeInfo<Idle>& t) { t.name("Idle"); }
};

// Microseconds per frame of drawing and the interface: 100 sprites, with `idleObjects` objects
// beside them carrying an Idle component each. The best of several rounds.
double drawMicroseconds(const std::string& svgPath, int idleObjects) {
  engine::World world;
  world.log.echo = false;
  auto target = engine::RenderTarget::createOffscreen(world.log, 1, 1);
  if (!target) return 0.0;
  engine::ActiveComponents active(world);
  engine::RenderSystem scene(world, *target);
  engine::FontLibrary fonts(world.log);
  engine::UiSystem ui(scene, fonts);
  scene.sprites().addSvg("bench", svgPath, 96.0f);
  uint32_t seed = 777;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int i = 0; i < 100; ++i) {
    engine::SceneObject* o = world.createObject("s");
    o->setPosition({float(next() % 100) / 10.0f - 5.0f, float(next() % 100) / 20.0f - 2.5f, 0.0f});
    o->addComponent<engine::SpriteRenderer>()->sprite = "bench";
  }
  for (int i = 0; i < idleObjects; ++i) world.createObject("idle")->addComponent<Idle>();
  scene.drawFrame();  // first frame rasterises; not timed
  constexpr int kIdleFrames = 500;
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kIdleFrames; ++f) scene.drawFrame();
    best = std::min(best, seconds(start) / kIdleFrames * 1e6);
  }
  return best;
}

}  // namespace

int main() {
  engine::Log log;
  auto target = engine::RenderTarget::createOffscreen(log, 1280, 720);
  if (!target) return 1;
  SDL_Renderer* renderer = target->renderer();
  engine::View2D view;  // 72 pixels per world unit
  engine::SvgRasterizer svg;
  if (!svg.loadFromMemory(kSvg, "bench sprite")) return 1;
  SDL_Surface* surface = svg.rasterize(24, 24, log);
  auto texture = engine::Texture::fromSurface(renderer, surface, log);
  SDL_FreeSurface(surface);
  if (!texture) return 1;
  engine::Sprite sprite;
  sprite.texture = texture;
  sprite.source = {0, 0, 24, 24};
  sprite.size = {24.0f / view.pixelsPerUnit(), 24.0f / view.pixelsPerUnit()};

  const std::string svgPath = (std::filesystem::temp_directory_path() / "velorra-bench-sprite.svg").string();
  std::ofstream(svgPath) << kSvg;

  for (int n : {1000, 10000}) {
    std::vector<Placement> placements;
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < n; ++i) {
      const float x = float(next() % 1000) / 1000.0f * 2.0f * view.halfWidth() - view.halfWidth();
      const float y = float(next() % 1000) / 1000.0f * 2.0f * view.halfHeight - view.halfHeight;
      placements.push_back({{x, y}, float(next() % 360), int(next() % 3)});
    }

    engine::SpriteBatch batch(log);
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      target->clear();
      batch.begin(view);
      for (const Placement& p : placements) {
        engine::SpriteInstance at;
        at.position = p.position;
        at.rotationDegrees = p.rotation;
        at.layer = p.layer;
        batch.drawSprite(sprite, at);
      }
      batch.end(renderer);
      target->present();
    }
    const double engineSeconds = seconds(start);

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const float half = 12.0f;
    start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      target->clear();
      vertices.clear();
      indices.clear();
      for (const Placement& p : placements) {
        const glm::vec2 c = view.worldToScreen(p.position);
        const float rad = p.rotation * 3.14159265f / 180.0f;
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        const int base = int(vertices.size());
        const SDL_Color white{255, 255, 255, 255};
        // Corners counter-clockwise in the world; screen y points down.
        vertices.push_back({{c.x - cs + sn, c.y + sn + cs}, white, {0, 1}});
        vertices.push_back({{c.x + cs + sn, c.y - sn + cs}, white, {1, 1}});
        vertices.push_back({{c.x + cs - sn, c.y - sn - cs}, white, {1, 0}});
        vertices.push_back({{c.x - cs - sn, c.y + sn - cs}, white, {0, 0}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      SDL_RenderGeometry(renderer, texture->sdl(), vertices.data(), int(vertices.size()), indices.data(),
                         int(indices.size()));
      target->present();
    }
    const double bareSeconds = seconds(start);

    double sceneSeconds = 0.0;
    {
      engine::World world;
      world.log.echo = false;
      engine::ActiveComponents active(world);
      world.project.sortingLayers = {"A", "B", "C"};
      engine::RenderSystem scene(world, *target);
      // 32 SVG units at 96 per world unit is 24 pixels at this view, as above.
      scene.sprites().addSvg("bench", svgPath, 96.0f);
      for (const Placement& p : placements) {
        engine::SceneObject* o = world.createObject("s");
        o->setPosition({p.position.x, p.position.y, 0.0f});
        o->setEulerAngles({0.0f, 0.0f, p.rotation});
        auto* r = o->addComponent<engine::SpriteRenderer>();
        r->sprite = "bench";
        r->sortingLayer = world.project.sortingLayers[size_t(p.layer)];
      }
      scene.drawFrame();  // first frame rasterises; not timed
      start = std::chrono::steady_clock::now();
      for (int f = 0; f < kFrames; ++f) {
        scene.drawFrame();
        target->present();
      }
      sceneSeconds = seconds(start);
    }
    std::printf("sprites n=%d engine_s=%.3f bare_s=%.3f ratio=%.3f scene_s=%.3f scene_ratio=%.3f\n", n, engineSeconds,
                bareSeconds, engineSeconds / bareSeconds, sceneSeconds, sceneSeconds / bareSeconds);
    std::fflush(stdout);
  }

  const double alone = drawMicroseconds(svgPath, 0);
  const double beside = drawMicroseconds(svgPath, 10000);
  std::printf("idle objects=10000 alone_us=%.2f beside_us=%.2f ratio=%.3f\n", alone, beside, beside / alone);
  return 0;
}

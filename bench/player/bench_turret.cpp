// The turret of content/templates/weapons/Turret.json in the dev scene "TurretRange", run through
// the whole engine (2D and 3D physics, sound without a device, the game's components):
// 1. allocations while it fires 10 000 shots, once every pooled bullet has flown once, counted by
//    a replaced operator new and by Bullet's own allocation hook (Bullet allocates with malloc);
// 2. the time of a frame with about 200 pooled bullets in flight, hitting the ground at the end of
//    their flight, against the same frame without the turret.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ActiveComponents.h"
#include "game/Registry.h"
#include "game/player/BulletPooler.h"
#include "game/player/BulletsPoolerManager.h"
#include "game/player/WeapnMan.h"

namespace {

bool gCounting = false;
long long gAllocations = 0;
long long gBytes = 0;

void count(std::size_t n) {
  if (!gCounting) return;
  ++gAllocations;
  gBytes += static_cast<long long>(n);
}

void* bulletAlloc(std::size_t n) {
  count(n);
  return std::malloc(n);
}
void bulletFree(void* p) { std::free(p); }

// Everything a run of the scene needs, headless and silent.
struct Range {
  engine::World world;
  engine::ActiveComponents active{world};
  engine::InputState input;
  engine::PreferenceStore prefs{world.log};
  engine::ContentLibrary content{VELORRA_SOURCE_CONTENT};
  std::unique_ptr<engine::PhysicsWorld2D> physics;
  std::unique_ptr<engine::PhysicsWorld3D> physics3d;
  std::unique_ptr<engine::AudioMixer> audio;
  std::vector<engine::ServiceRegistration> services;

  explicit Range(bool withTurret) {
    world.log.echo = false;
    std::string error;
    if (!content.loadProject(world.project, &error)) {
      std::fprintf(stderr, "bench_turret: %s\n", error.c_str());
      std::exit(1);
    }
    world.time.fixedDeltaTime = world.project.fixedTimeStep;
    registerAllTypes(world.types);
    physics = std::make_unique<engine::PhysicsWorld2D>(world);
    physics3d = std::make_unique<engine::PhysicsWorld3D>(world);
    audio = std::make_unique<engine::AudioMixer>(world, std::string(VELORRA_SOURCE_CONTENT) + "/sounds");
    services.push_back(world.provide<engine::ContentProvider>(content));
    services.push_back(world.provide<engine::InputState>(input));
    services.push_back(world.provide<engine::PreferenceStore>(prefs));
    services.push_back(world.provide<engine::AudioMixer>(*audio));
    if (!world.loadSceneNow("TurretRange")) {
      std::fprintf(stderr, "bench_turret: the scene TurretRange does not load\n");
      std::exit(1);
    }
    if (!withTurret) world.destroy(world.findPath("UAV/Turret"));
    input.setButton("Fire1", true);
  }
  ~Range() { services.clear(); }

  void frame() { world.runFrame(world.time.fixedDeltaTime); }
  BulletsPoolerManager* manager() { return world.findPath("UAV/Turret")->getComponent<BulletsPoolerManager>(); }
  int flying() {
    int n = 0;
    for (const auto& b : world.findPath("UAV/Turret")->getComponent<BulletPooler>()->BulletsPool)
      n += b.get() && b->activeInHierarchy();
    return n;
  }
  int errors() const {
    int n = 0;
    for (const auto& line : world.log.lines()) n += line.severity == engine::Log::Severity::Error;
    return n;
  }
};

// Shots so far: each shot adds one bullet to the weapon's list of flying bullets.
struct ShotCounter {
  WeapnMan* weapon;
  std::size_t last = 0;
  long long shots = 0;
  void update() {
    const std::size_t now = weapon->ActiveBulletsCounter.size();
    if (now > last) shots += static_cast<long long>(now - last);
    last = now;
  }
};

void allocationsWhileFiring() {
  Range range(true);
  ShotCounter counter{range.world.findPath("UAV/Turret")->getComponent<WeapnMan>()};
  // Warm-up: every pooled bullet has flown (and made its hit effects) many times over.
  while (counter.shots < 200) {
    range.frame();
    counter.update();
  }
  gAllocations = gBytes = 0;
  gCounting = true;
  long long frames = 0;
  const long long first = counter.shots;
  while (counter.shots - first < 10000) {
    range.frame();
    counter.update();
    ++frames;
  }
  gCounting = false;
  std::printf("firing: %lld shots in %lld frames (%.0f s of game time): %lld allocations, %lld bytes; %d errors\n",
              counter.shots - first, frames, static_cast<double>(frames) * 0.02, gAllocations, gBytes, range.errors());
}

double frameMicroseconds(bool withTurret, int* flyingAverage) {
  Range range(withTurret);
  if (withTurret) {
    // About 200 bullets in flight: one shot a frame, each flying about 200 frames down to the ground.
    BulletsPoolerManager* m = range.manager();
    m->BulletsPoolSize = 200;
    m->FireRate = 0.f;
    m->Speed = 2.1f;
    m->BulletLife = 5.f;
    range.frame();
    // The manager rebuilds a pool that was switched off, with the settings above.
    range.world.findPath("UAV/Turret")->getComponent<BulletPooler>()->setEnabled(false);
  }
  for (int i = 0; i < 600; ++i) range.frame();
  constexpr int kFrames = 3000;
  long long flying = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) {
    range.frame();
    if (withTurret && i % 100 == 0) flying += range.flying();
  }
  const auto end = std::chrono::steady_clock::now();
  if (flyingAverage) *flyingAverage = static_cast<int>(flying / (kFrames / 100));
  return std::chrono::duration<double, std::micro>(end - start).count() / kFrames;
}

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  count(n);
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main() {
  btAlignedAllocSetCustom(bulletAlloc, bulletFree);
  allocationsWhileFiring();
  int flying = 0;
  const double without = frameMicroseconds(false, nullptr);
  const double with = frameMicroseconds(true, &flying);
  std::printf("frame without the turret: %.1f us; with %d bullets in flight and their contacts: %.1f us (%.2fx)\n",
              without, flying, with, with / without);
  return 0;
}

// Engine core costs: pending routine waits, every-frame dispatch.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

class Sleeper : public engine::Component {
 public:
  // At 1/60 s a frame this wait takes 60 million frames to end, so the routines stay pending while
  // frames are timed.
  engine::Routine Sleep() { co_await engine::waitSeconds(1.0e6f); }
  static void describe(engine::TypeInfo<Sleeper>& t) { t.name("Sleeper"); }
};

class Counter : public engine::Component {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
  static void describe(engine::TypeInfo<Counter>& t) { t.name("Counter"); }
};

// Leaves onFrame alone, unlike Counter, so the two show what the per-frame call costs.
class Idle : public engine::Component {
 public:
  static void describe(engine::TypeInfo<Idle>& t) { t.name("Idle"); }
};

// Live heap bytes, measured through a counting allocator (the waits' share of memory).
long long gLiveBytes = 0;

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Counts the block's usable size, not n, because operator delete can read that same figure back
// from the pointer. Zero bytes become one, since malloc(0) may return null and would then throw.
void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  gLiveBytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}
// The size must be read before the free, while the block is still valid.
void operator delete(void* p) noexcept {
  if (p) gLiveBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
// Ignores the passed size, so both forms subtract exactly what operator new added.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

// A frame of a world with `waits` routines pending on long game-time waits.
static void BM_FrameWithPendingWaits(benchmark::State& state) {
  engine::World world;
  world.log.echo = false;
  auto* sleeper = world.createObject("S")->addComponent<Sleeper>();
  const auto waits = static_cast<std::size_t>(state.range(0));
  // Taken after the world and sleeper exist, so the difference covers only what starting the
  // routines allocates.
  long long before = gLiveBytes;
  for (std::size_t i = 0; i < waits; ++i) sleeper->startRoutine(sleeper->Sleep());
  long long used = gLiveBytes - before;
  for (auto _ : state) world.runFrame(1.0 / 60.0);
  state.counters["waits"] = static_cast<double>(world.scheduler().liveRoutines());
  // Skipped for the run without waits, which would divide by zero. With 100000 waits, 12800000
  // bytes would show as 128 each.
  if (waits) state.counters["bytes_per_wait"] = static_cast<double>(used) / static_cast<double>(waits);
}
// The run with 0 waits is the baseline for the cost of an empty frame.
BENCHMARK(BM_FrameWithPendingWaits)->Arg(0)->Arg(100000);

// Every-frame dispatch over 1000 components, against 1000 components that take no frame calls.
static void BM_FrameDispatch(benchmark::State& state) {
  engine::World world;
  world.log.echo = false;
  const bool everyFrame = state.range(0) == 1;
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject* o = world.createObject("O" + std::to_string(i));
    if (everyFrame) o->addComponent<Counter>();
    else o->addComponent<Idle>();
  }
  // One frame runs untimed, so work done only on the first frame stays out of the figures.
  world.runFrame(1.0 / 60.0);
  for (auto _ : state) world.runFrame(1.0 / 60.0);
  state.SetLabel(everyFrame ? "1000 every-frame components" : "1000 idle components");
}
BENCHMARK(BM_FrameDispatch)->Arg(0)->Arg(1);

BENCHMARK_MAIN();

// The Game scene's frame without drawing against Box2D's own share of it, at the busiest moment
// of the scripted 620-second run of the end-to-end test (the hero kept alive, the six sections
// switching, the spawners filling the level). Each run plays the whole level in a fresh session
// and times every frame (GameSession::frame, headless) and, through PhysicsWorld2D::timing, the
// time inside b2World::Step less our contact listener and filter callbacks, summed per 10 s of
// game time. The busiest window is the one with the most Box2D bodies at once (then the most live
// objects), the same window in every run of a seed; its figures are the medians over the runs.
// Usage: bench_level_physics [RUNS=5] [SEED=1]
// Prints: one line per window (medians of the runs), then
//   busiest from_s=T to_s=U runs=K
//   frame_ms=F    (mean frame of the window, median of the runs)
//   box2d_ms=B    (Box2D's step time per frame, median of the runs; less the clock readings
//                  that timing our callbacks adds inside the step, shown as clock_us)
//   ratio=R       (frame / Box2D, median of the runs' ratios; every run's in `ratios=`)
//   quietest frame_ms=F box2d_ms=B ratio=R  (the run with the fastest frame in the window)
//   objects=O     (live scene objects at the end of the window)
//   bodies=N      (the most Box2D bodies at once in the window)
//   callbacks=C clock_us=U  (our callbacks timed inside each step, and the time per frame of
//                            one clock reading each, taken off box2d_ms)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <box2d/b2_world.h>
#include <unistd.h>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "engine/input/InputBindings.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60.0;
constexpr long kWindow = 600;       // 10 s of game time
constexpr long kFrames = 620 * 60;  // the whole level, finale included

struct Window {
  double frameSeconds = 0.0;
  double box2dSeconds = 0.0;
  long callbacks = 0;
  long steps = 0;
  long objects = 0;
  long bodies = 0;
  double frameMs() const { return frameSeconds * 1e3 / kWindow; }
  // Less the clock readings that timing our callbacks adds inside the step (about one each).
  double box2dMs(double clockReading) const {
    return (box2dSeconds - double(callbacks) * clockReading) * 1e3 / kWindow;
  }
};

long liveObjects(GameSession& session) {
  long n = 0;
  session.world().forEachObject([&](engine::SceneObject& o) { n += !o.isDestroyPending(); });
  return n;
}

// One whole run of the level; empty when the session does not start or the hero died.
std::vector<Window> playLevel(uint32_t seed) {
  namespace fs = std::filesystem;
  const fs::path prefs = fs::temp_directory_path() / ("velorra-bench-physics-" + std::to_string(::getpid()));
  fs::remove_all(prefs);
  std::vector<Window> windows;
  {
    GameSession session;
    GameSession::Options o;
    o.contentRoot = VELORRA_SOURCE_CONTENT;
    o.prefsFolder = prefs.string();
    o.seed = seed;
    o.echoLog = false;
    std::string error;
    engine::InputBindings project;
    if (!session.open(o, &error) ||
        !project.parse(session.content().projectJson()["input"], "project.json: input", &error)) {
      std::fprintf(stderr, "bench_level_physics: %s\n", error.c_str());
      return {};
    }
    const InputScript script = InputScript::load(VELORRA_LEVEL_INPUT, InputScript::Names::of(project));
    if (!session.start("Game")) return {};
    auto& physics = session.world().require<engine::PhysicsWorld2D>();
    physics.timing.enabled = true;
    for (long frame = 0; frame < kFrames; ++frame) {
      if (frame % kWindow == 0) windows.emplace_back();
      Window& w = windows.back();
      session.input().beginFrame();
      script.apply(static_cast<uint64_t>(frame), session.input(), session.world());
      const engine::PhysicsWorld2D::StepTiming before = physics.timing;
      const Clock::time_point start = Clock::now();
      session.frame(kDt);
      w.frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
      w.box2dSeconds += physics.timing.box2dSeconds() - before.box2dSeconds();
      w.callbacks += physics.timing.callbacks - before.callbacks;
      w.steps += physics.timing.steps - before.steps;
      w.bodies = std::max(w.bodies, static_cast<long>(physics.box2d().GetBodyCount()));
      if (frame % kWindow == kWindow - 1) w.objects = liveObjects(session);
    }
    if (session.world().findWithTag("Player") == nullptr) {
      std::fprintf(stderr, "bench_level_physics: the hero did not live through the run\n");
      windows.clear();
    }
    session.close();
  }
  fs::remove_all(prefs);
  return windows;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Seconds one steady-clock reading takes.
double clockReading() {
  constexpr int kReadings = 1'000'000;
  Clock::rep sum = 0;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kReadings; ++i) sum += Clock::now().time_since_epoch().count() & 1;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return sum >= 0 ? seconds / kReadings : 0.0;
}

template <class F>
double medianOf(const std::vector<std::vector<Window>>& played, std::size_t window, F figure) {
  std::vector<double> values;
  for (const auto& run : played) values.push_back(figure(run[window]));
  return median(values);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  std::vector<std::vector<Window>> played;
  for (int run = 0; run < runs; ++run) {
    played.push_back(playLevel(seed));
    if (played.back().empty()) return 1;
  }
  const auto frameMs = [](const Window& w) { return w.frameMs(); };
  const double reading = clockReading();
  const auto box2dMs = [&](const Window& w) { return w.box2dMs(reading); };
  const auto ratioOf = [&](const Window& w) { return w.frameMs() / w.box2dMs(reading); };
  const std::vector<Window>& first = played.front();
  std::size_t busiest = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    std::printf("window from_s=%zu frame_ms=%.4f box2d_ms=%.4f ratio=%.3f objects=%ld bodies=%ld\n", i * 10,
                medianOf(played, i, frameMs), medianOf(played, i, box2dMs), medianOf(played, i, ratioOf),
                first[i].objects, first[i].bodies);
    const Window& b = first[busiest];
    if (first[i].bodies > b.bodies || (first[i].bodies == b.bodies && first[i].objects > b.objects)) busiest = i;
  }
  std::string ratios;
  for (const auto& run : played) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%.3f", ratios.empty() ? "" : ",", ratioOf(run[busiest]));
    ratios += text;
  }
  const Window& at = first[busiest];
  std::printf("busiest from_s=%zu to_s=%zu runs=%d\n", busiest * 10, busiest * 10 + 10, runs);
  std::printf("frame_ms=%.4f\n", medianOf(played, busiest, frameMs));
  std::printf("box2d_ms=%.4f\n", medianOf(played, busiest, box2dMs));
  std::printf("ratio=%.3f ratios=%s\n", medianOf(played, busiest, ratioOf), ratios.c_str());
  // The least disturbed run (the fastest frame): on a loaded machine the medians carry the load.
  const auto quietest = std::min_element(played.begin(), played.end(), [&](const auto& a, const auto& b) {
    return a[busiest].frameMs() < b[busiest].frameMs();
  });
  std::printf("quietest frame_ms=%.4f box2d_ms=%.4f ratio=%.3f\n", (*quietest)[busiest].frameMs(),
              box2dMs((*quietest)[busiest]), ratioOf((*quietest)[busiest]));
  std::printf("objects=%ld\n", at.objects);
  std::printf("bodies=%ld\n", at.bodies);
  std::printf("callbacks=%.1f clock_us=%.3f\n", double(at.callbacks) / double(at.steps),
              reading * 1e6 * double(at.callbacks) / kWindow);
  return 0;
}

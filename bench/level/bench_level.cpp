// The Game scene's frame cost along the scripted 620-second run of the end-to-end test (the hero
// kept alive, the sections switching, the spawners filling the level): frames per second headless
// (no drawing) and the number of live objects, each measured over 10 s of game time from 60 s,
// 300 s and 610 s of the run (the last window covers the finale at 618 s).
// Prints: level from_s=T to_s=U frames=N fps=F objects=O (objects at the end of the window)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "engine/input/InputBindings.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr long kWindow = 600;  // 10 s of game time

long liveObjects(GameSession& session) {
  long n = 0;
  session.world().forEachObject([&](engine::SceneObject& o) { n += !o.isDestroyPending(); });
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const uint32_t seed = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1u;
  fs::path prefs = fs::temp_directory_path() / ("velorra-bench-level-" + std::to_string(::getpid()));
  fs::remove_all(prefs);
  int rc = 0;
  {
    GameSession session;
    GameSession::Options o;
    o.contentRoot = VELORRA_SOURCE_CONTENT;
    o.prefsFolder = prefs.string();
    o.seed = seed;
    o.echoLog = false;
    std::string error;
    if (!session.open(o, &error)) {
      std::fprintf(stderr, "bench_level: %s\n", error.c_str());
      return 1;
    }
    engine::InputBindings project;
    if (!project.parse(session.content().projectJson()["input"], "project.json: input", &error)) {
      std::fprintf(stderr, "bench_level: %s\n", error.c_str());
      return 1;
    }
    InputScript script = InputScript::load(VELORRA_LEVEL_INPUT, InputScript::Names::of(project));
    if (!session.start("Game")) return 1;
    long frame = 0;
    auto runTo = [&](long end) {
      for (; frame < end; ++frame) {
        session.input().beginFrame();
        script.apply(static_cast<uint64_t>(frame), session.input(), session.world());
        session.frame(kDt);
      }
    };
    for (long at : {60L, 300L, 610L}) {
      runTo(at * 60);
      auto t0 = std::chrono::steady_clock::now();
      runTo(at * 60 + kWindow);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf("level from_s=%ld to_s=%ld frames=%ld fps=%.0f objects=%ld\n", at, at + kWindow / 60, kWindow,
                  kWindow / seconds, liveObjects(session));
    }
    if (session.world().findWithTag("Player") == nullptr) {
      std::fprintf(stderr, "bench_level: the hero did not live through the run\n");
      rc = 1;
    }
    session.close();
  }
  fs::remove_all(prefs);
  return rc;
}

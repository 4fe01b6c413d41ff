// Start-up of the velorra executable to its first Game frame, each as a process of its own:
// (a) headless without drawing, (b) headless with --screenshot (the first frame drawn and
// saved), (c) the window (needs a display: run this under xvfb-run -a). Each with a cold cache
// (a fresh --cache folder) and a warm one (the second start with the same folder); medians of
// five starts. The clock runs from just before the process is started to the moment its first
// frame is done (--startup-report), on the same monotonic clock.
// Memory: resident at the first frame of the window, against a bare window with the same
// renderer opened by the same executable (--bare-window).
// Prints:
//   startup mode=M cache=C median_ms=T min_ms=A max_ms=B rss_mib=R target_ms=X
//   (mode=bare-window: the window alone, the floor of the window's start)
//   memory game_rss_mib=G bare_rss_mib=B above_bare_mib=G-B game_hwm_mib=.. bare_hwm_mib=.. target_mib=20
// Usage: bench_startup [path/to/velorra]  (default: the one built beside it)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;

struct Start {
  bool ok = false;
  double ms = 0;
  double rssMib = 0, hwmMib = 0;
};

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string freshFolder(const char* what) {
  std::string pattern = (fs::temp_directory_path() / (std::string("velorra-bench-") + what + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// Starts `exe` with `args` (output to /dev/null), waits for it and reads its report.
Start startOnce(const std::string& exe, std::vector<std::string> args, const std::string& report) {
  args.insert(args.begin(), exe);
  args.push_back("--startup-report");
  args.push_back(report);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  Start start;
  fs::remove(report);
  const long long began = monotonicNs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return start;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  std::ifstream in(report);
  long long doneNs = 0;
  long rss = 0, hwm = 0;
  std::string line;
  std::getline(in, line);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(line.c_str(), "monotonic_ns=%lld rss_kib=%ld hwm_kib=%ld", &doneNs, &rss, &hwm) != 3)
    return start;
  start.ok = true;
  start.ms = double(doneNs - began) / 1e6;
  start.rssMib = double(rss) / 1024.0;
  start.hwmMib = double(hwm) / 1024.0;
  return start;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Figures {
  std::vector<double> ms, rss, hwm;
  void add(const Start& s) {
    ms.push_back(s.ms);
    rss.push_back(s.rssMib);
    hwm.push_back(s.hwmMib);
  }
  void print(const char* mode, const char* cache, double targetMs) const {
    if (ms.empty()) {
      std::printf("startup mode=%s cache=%s failed\n", mode, cache);
      return;
    }
    std::printf("startup mode=%s cache=%s median_ms=%.1f min_ms=%.1f max_ms=%.1f rss_mib=%.1f target_ms=%.0f\n", mode,
                cache, median(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                median(rss), targetMs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string exe = argc > 1 ? argv[1] : VELORRA_EXE;
  const std::string work = freshFolder("startup");
  if (work.empty()) return 1;
  const std::string report = work + "/report.txt";
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const std::vector<std::string> game = {"--scene", "Game", "--frames", "1", "--seed", "1", "--quiet"};
  struct Mode {
    const char* name;
    std::vector<std::string> args;
    double coldTarget, warmTarget;
    bool window;
  };
  const std::vector<Mode> modes = {
      {"headless", {"--headless"}, 25, 25, false},
      {"screenshot", {"--headless", "--screenshot", work + "/shot.png"}, 150, 150, false},
      {"window", {}, 400, 200, true},
  };
  Figures windowWarm;
  int failures = 0;
  for (const Mode& mode : modes) {
    if (mode.window && !display) {
      std::printf("startup mode=window skipped: no display (run under xvfb-run -a)\n");
      continue;
    }
    Figures cold, warm;
    for (int run = 0; run < kRuns; ++run) {
      const std::string cache = work + "/cache-" + std::to_string(run);
      const std::string prefs = work + "/prefs-" + std::to_string(run);
      fs::create_directories(prefs);
      std::vector<std::string> args = game;
      args.insert(args.end(), mode.args.begin(), mode.args.end());
      args.insert(args.end(), {"--cache", cache});
      if (mode.window) args.insert(args.end(), {"--prefs", prefs});
      for (Figures* figures : {&cold, &warm}) {
        const Start s = startOnce(exe, args, report);
        if (s.ok)
          figures->add(s);
        else
          ++failures;
      }
      fs::remove_all(cache);
      fs::remove_all(prefs);
    }
    cold.print(mode.name, "cold", mode.coldTarget);
    warm.print(mode.name, "warm", mode.warmTarget);
    if (mode.window) windowWarm = warm;
  }
  if (display) {
    Figures bare;
    for (int run = 0; run < kRuns; ++run) {
      const Start s = startOnce(exe, {"--bare-window"}, report);
      if (s.ok)
        bare.add(s);
      else
        ++failures;
    }
    bare.print("bare-window", "none", 0);
    if (!bare.rss.empty() && !windowWarm.rss.empty()) {
      const double game = median(windowWarm.rss), base = median(bare.rss);
      std::printf(
          "memory game_rss_mib=%.1f bare_rss_mib=%.1f above_bare_mib=%.1f game_hwm_mib=%.1f bare_hwm_mib=%.1f "
          "target_mib=20\n",
          game, base, game - base, median(windowWarm.hwm), median(bare.hwm));
    }
  }
  fs::remove_all(work);
  if (failures > 0) std::printf("failed starts: %d\n", failures);
  return failures > 0 ? 1 : 0;
}

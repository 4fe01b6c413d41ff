// The velorra executable: plays the game, runs scenes headless for tests, checks the content.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <SDL_hints.h>
#include <SDL_video.h>
#include <CLI/CLI.hpp>

#include "app/AutoplayBot.h"
#include "app/AutoplayReport.h"
#include "app/ContentCheckCommand.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/StartupReport.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/WindowLoop.h"
#include "engine/prefs/ExitSignal.h"

namespace {

struct Args {
  bool headless = false, check = false, quiet = false, fullscreen = false, framesGiven = false, debugView = false,
       autoplay = false, bareWindow = false;
  std::string scene, prefs, input, dump, content, screenshot, cache, section, autoplayReport, ads, startupReport;
  long long screenshotEvery = 0;
  int width = 1280, height = 720;
  std::vector<std::string> presets;
  // Frames (counted from 1) after which the dump is also written, to FILE-NNNNNN.json.
  std::vector<long long> dumpFrames;
  long long frames = 600;
  double dt = 1.0 / 60.0;
  uint32_t seed = 1;
};

// A whole number or a number from an option's text, or an error naming the option.
long long toLong(const char* option, const std::string& text) {
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size())
    throw std::runtime_error(std::string(option) + " expects a whole number, got '" + text + "'");
  return v;
}

double toDouble(const char* option, const std::string& text) {
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size())
    throw std::runtime_error(std::string(option) + " expects a number, got '" + text + "'");
  return v;
}

// The options as their texts; numbers are converted after parsing so each error names its option.
struct OptionTexts {
  std::string frames, dt, seed, screenshotEvery, size, dumpFrames;
};

// An option that takes one value (a value given as the next word, or after '=').
CLI::Option* addValue(CLI::App& app, const std::string& name, std::string& text, const std::string& help) {
  // An optional value lets finishArgs report a missing one in our words, naming the option.
  return app.add_option(name, text, help)->expected(0, 1)->type_name("");
}

// Describes the command line to `app` and fills `a` and `texts` when it parses.
void describeArgs(CLI::App& app, Args& a, OptionTexts& texts, std::vector<CLI::Option*>& valued) {
  app.description("Plays Velorra; --headless runs a scene without a window, for tests and scripts.");
  app.footer("Without --headless the window opens; --frames then stops it after N frames.");
  app.fallthrough();
  app.add_subcommand(
         "check", "validate everything the game loads: project, scenes, templates, sprites, animations, sounds, fonts")
      ->fallthrough();
  app.add_flag("--headless", a.headless, "run without a window, with a fixed frame time");
  valued = {
      addValue(app, "--scene", a.scene, "NAME  scene to start (default: the first of project.json)"),
      addValue(app, "--section", a.section,
               "NAME  show one map section (or the finale) of the scene alone, without the map sequence"),
      addValue(app, "--frames", texts.frames, "N  frames to run headless (default 600)"),
      addValue(app, "--dt", texts.dt, "SECONDS  frame time of headless runs (default 1/60)"),
      addValue(app, "--seed", texts.seed, "N  random seed (default 1)"),
      addValue(app, "--prefs", a.prefs, "DIR  folder of the stored preferences"),
      addValue(app, "--input", a.input, "FILE  input timeline (JSON) for headless runs"),
      addValue(app, "--ads", a.ads,
               "SCRIPT  adverts: 'local' (a card over the game) or a script such as 'finished', "
               "'skipped:30,finished', 'failed', 'never' (default: local in a window, else finished)"),
      addValue(app, "--dump", a.dump, "FILE  write the final state (JSON) to FILE"),
      addValue(app, "--dump-frames", texts.dumpFrames,
               "N,M,...  also write the state after these frames (counted from 1) to FILE-NNNNNN.json"),
      addValue(app, "--autoplay-report", a.autoplayReport,
               "FILE  with --autoplay: write each game run and the soak samples (JSON) to FILE"),
      addValue(app, "--content", a.content, "DIR  content folder"),
      addValue(app, "--cache", a.cache,
               "DIR  folder of sounds and sprites kept between starts (window default: the user's cache folder)"),
      addValue(app, "--screenshot", a.screenshot,
               "FILE  save the last frame as PNG (with --screenshot-every: FILE-NNNNNN.png)"),
      addValue(app, "--screenshot-every", texts.screenshotEvery, "N  save every Nth frame"),
      addValue(app, "--size", texts.size, "WxH  window or off-screen frame size in pixels (default 1280x720)"),
      // Repeatable, one value each time.
      app.add_option("--pref", a.presets, "KEY=int:V  set a stored preference before the start (also float:V)")
          ->expected(0, 1)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
          ->type_name("")
          ->allow_extra_args(false),
  };
  app.add_flag("--autoplay", a.autoplay, "headless: a bot plays the game through the input, seeded by --seed");
  app.add_flag("--quiet", a.quiet, "echo only the log's errors");
  app.add_flag("--fullscreen", a.fullscreen, "start the window in desktop fullscreen");
  app.add_flag("--debug-view", a.debugView, "draw colliders, camera bounds, frame rate and object count (F3 toggles)");
  // For the start-up bench (bench/app), so not in the help.
  valued.push_back(addValue(app, "--startup-report", a.startupReport,
                            "FILE  after the first frame, write the clock and resident memory to FILE")
                       ->group(""));
  app.add_flag("--bare-window", a.bareWindow, "open only a window with its renderer, show one frame and exit")
      ->group("");
}

// Checks and converts what describeArgs read; throws naming the option.
void finishArgs(const CLI::App& app, Args& a, const OptionTexts& texts, const std::vector<CLI::Option*>& valued) {
  for (const CLI::Option* o : valued) {
    const auto& given = o->results();
    if (o->count() > 0 && (given.empty() || std::find(given.begin(), given.end(), "") != given.end()))
      throw std::runtime_error(o->get_name() + " needs a value");
  }
  a.check = app.got_subcommand("check");
  if (!texts.frames.empty()) {
    a.frames = toLong("--frames", texts.frames);
    a.framesGiven = true;
  }
  if (!texts.dt.empty()) a.dt = toDouble("--dt", texts.dt);
  if (!texts.seed.empty()) {
    const long long seed = toLong("--seed", texts.seed);
    if (seed < 0 || seed > static_cast<long long>(UINT32_MAX))
      throw std::runtime_error("--seed must be from 0 to 4294967295, got '" + texts.seed + "'");
    a.seed = static_cast<uint32_t>(seed);
  }
  if (!texts.screenshotEvery.empty()) a.screenshotEvery = toLong("--screenshot-every", texts.screenshotEvery);
  if (!texts.size.empty()) {
    std::size_t x = texts.size.find('x');
    if (x == std::string::npos) throw std::runtime_error("--size expects WxH, got '" + texts.size + "'");
    // Checked as 64-bit numbers: a width past an int's range must not wrap into the allowed sizes.
    const long long width = toLong("--size", texts.size.substr(0, x)),
                    height = toLong("--size", texts.size.substr(x + 1));
    if (width < 16 || height < 16 || width > 8192 || height > 8192)
      throw std::runtime_error("--size must be between 16x16 and 8192x8192");
    a.width = static_cast<int>(width);
    a.height = static_cast<int>(height);
  }
  if (a.frames < 0 || !(a.dt > 0 && a.dt <= 1))
    throw std::runtime_error("--frames must be >= 0 and --dt more than 0 and at most 1");
  if (!texts.dumpFrames.empty()) {
    std::size_t from = 0;
    while (from <= texts.dumpFrames.size()) {
      std::size_t comma = texts.dumpFrames.find(',', from);
      if (comma == std::string::npos) comma = texts.dumpFrames.size();
      const long long f = toLong("--dump-frames", texts.dumpFrames.substr(from, comma - from));
      if (f < 1) throw std::runtime_error("--dump-frames counts frames from 1, got " + std::to_string(f));
      a.dumpFrames.push_back(f);
      from = comma + 1;
    }
    if (a.dump.empty()) throw std::runtime_error("--dump-frames needs --dump FILE");
  }
  if (a.autoplay && !a.headless) throw std::runtime_error("--autoplay needs --headless");
  if (!a.autoplayReport.empty() && !a.autoplay) throw std::runtime_error("--autoplay-report needs --autoplay");
  if (a.screenshotEvery < 0) throw std::runtime_error("--screenshot-every must be >= 0");
  if (a.screenshotEvery > 0 && a.screenshot.empty())
    throw std::runtime_error("--screenshot-every needs --screenshot FILE");
}

void applyPreset(engine::PreferenceStore& prefs, const std::string& preset) {
  std::size_t eq = preset.find('='), colon = preset.find(':', eq);
  if (eq == std::string::npos || colon == std::string::npos)
    throw std::runtime_error("--pref expects KEY=int:V or KEY=float:V, got '" + preset + "'");
  std::string key = preset.substr(0, eq), type = preset.substr(eq + 1, colon - eq - 1), v = preset.substr(colon + 1);
  if (type == "int") {
    long long n = toLong("--pref", v);
    if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("--pref: " + v + " does not fit a 32-bit integer");
    prefs.setInt(key, static_cast<int32_t>(n));
  } else if (type == "float") {
    const double x = toDouble("--pref", v);
    if (!(std::fabs(x) <= FLT_MAX)) throw std::runtime_error("--pref: " + v + " is not a finite float");
    prefs.setFloat(key, static_cast<float>(x));
  } else
    throw std::runtime_error("--pref type must be int or float, got '" + type + "'");
}

// "shot.png" and frame 12 give "shot-000012.png".
std::string numberedPath(const std::string& path, long long frame) {
  char number[32];
  std::snprintf(number, sizeof number, "-%06lld", frame);
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + number;
  return path.substr(0, dot) + number + path.substr(dot);
}

// Asks the renderer to save frame `f` (0-based) of `total` when the options want it.
void planScreenshot(const Args& a, GameSession& session, long long f, long long total) {
  engine::Graphics* g = session.graphics();
  if (!g || a.screenshot.empty()) return;
  if (a.screenshotEvery > 0) {
    if ((f + 1) % a.screenshotEvery == 0) g->renderer().requestScreenshot(numberedPath(a.screenshot, f + 1));
  } else if (total >= 0 && f + 1 == total) {
    g->renderer().requestScreenshot(a.screenshot);
  }
}

// The run's result in one line on stdout, for people and scripts; the counts are the log's,
// as in the dump.
void printSummary(GameSession& session) {
  const auto entries = session.prefs().entries();
  auto pref = [&](const char* key) {
    for (const auto& e : entries) {
      if (e.key != key) continue;
      if (e.type == engine::PreferenceStore::ValueType::Int) return nlohmann::json(e.intValue).dump();
      return nlohmann::json(e.floatValue).dump();
    }
    return std::string("-");
  };
  const engine::World& world = session.world();
  std::printf(
      "velorra: scene=%s frames=%llu time=%.2f errors=%zu warnings=%zu skullsCollected=%s Money=%s currentLevel=%s\n",
      world.sceneName().c_str(), static_cast<unsigned long long>(world.time.frameCount), world.time.time,
      world.log.errorCount(), world.log.warningCount(), pref("skullsCollected").c_str(), pref("Money").c_str(),
      pref("currentLevel").c_str());
}

// Why no window can be shown here, or empty. Without a display SDL would fall back to a driver
// that draws nowhere, and the game would run unseen at full speed.
std::string noWindowReason() {
#ifdef __EMSCRIPTEN__
  return {};  // the page's canvas
#else
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return std::string("SDL_VIDEODRIVER=") + driver + " shows no window";
  auto isSet = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
    return "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return {};
#endif
}

int failNoWindow(const std::string& reason) {
  std::fprintf(stderr, "velorra: %s; use --headless to run without a window\n", reason.c_str());
  return 1;
}

// A stored-preferences folder of a run's own, removed with its contents at exit: headless runs
// without --prefs never touch the player's saved progress.
class TemporaryStore {
 public:
  TemporaryStore() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "velorra-prefs-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryStore() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;
  // Empty when no folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Loads the scene and, with --section, shows that section alone.
bool startScene(const Args& a, GameSession& session) {
  if (!session.start(a.scene)) return false;
  if (a.section.empty()) return true;
  std::string error;
  if (session.previewSection(a.section, &error)) return true;
  session.world().log.error("velorra: --section: " + error);
  return false;
}

// A windowed run. Everything its frames use lives here, on the heap: in a browser, main returns
// to the page (its stack is discarded) and the page calls step() once per animation frame.
class WindowedRun {
 public:
  WindowedRun(const Args& a, GameSession& session) : args_(a), session_(session) {}

  // Opens the window and starts the first scene: 0, or the exit code when that fails.
  int begin() {
    GameSession& session = session_;
    engine::Graphics::Options o;
    o.window = true;
    o.width = args_.width;
    o.height = args_.height;
    o.fullscreen = args_.fullscreen;
#ifndef __EMSCRIPTEN__
    // Only drivers that show a window; SDL_VIDEODRIVER, when set, still wins over this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
#endif
    std::string error;
    if (!session.openGraphics(o, &error)) return failNoWindow(error);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
      return failNoWindow(std::string("the video driver '") + (driver ? driver : "none") + "' shows no window");
    session.graphics()->debugView().enabled = args_.debugView;
    if (!startScene(args_, session)) {
      printSummary(session);
      return 1;
    }
    loop_ = std::make_unique<engine::WindowLoop>(session.graphics()->target());
    session.devices().openControllers();
    loop_->beforeEvents = [this] { session_.input().beginFrame(); };
    loop_->onEvent = [this](const SDL_Event& e) { handle(e); };
    total_ = args_.framesGiven ? args_.frames : -1;
    return 0;
  }

  // One frame; false once the run is over (then call finish).
  bool step() {
    return loop_->step([this](double real) {
      if (engine::exitRequested() || (total_ >= 0 && frame_ >= total_)) return false;
      planScreenshot(args_, session_, frame_, total_);
      session_.frame(real);
      if (frame_ == 0 && !args_.startupReport.empty() && !StartupReport::write(args_.startupReport))
        session_.world().log.error("velorra: cannot write " + args_.startupReport);
      ++frame_;
      return true;
    });
  }

  // Writes what the run stored and returns its exit code.
  int finish() {
    session_.close();
    printSummary(session_);
    return session_.graphics()->renderer().lastScreenshotOk() ? 0 : 1;
  }

  engine::Log& log() { return session_.world().log; }
  GameSession& session() { return session_; }

 private:
  void handle(const SDL_Event& e) {
    // F2 shows or hides the on-screen controls on a desktop.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F2 && !e.key.repeat) {
      engine::TouchControls& touch = session_.touchControls();
      touch.mode = touch.isShown() ? engine::TouchControls::Mode::Hidden : engine::TouchControls::Mode::Shown;
      return;
    }
    // F3 shows or hides the debug view.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
      engine::DebugView& debug = session_.graphics()->debugView();
      debug.enabled = !debug.enabled;
      return;
    }
    session_.devices().handle(e);
  }

  Args args_;
  GameSession& session_;
  std::unique_ptr<engine::WindowLoop> loop_;
  long long total_ = -1, frame_ = 0;
};

#ifdef __EMSCRIPTEN__
// Tells the page a frame was drawn (its loading figures and frame rate).
EM_JS(void, notifyPageOfFrame, (), {
  if (Module.onGameFrame) Module.onGameFrame();
});

// Tells the page the game stopped on an error, which it shows.
EM_JS(void, notifyPageOfStop, (const char* why), {
  if (Module.onGameStopped) Module.onGameStopped(UTF8ToString(why));
});

// The run the page steps (set once it starts).
WindowedRun* g_browserRun = nullptr;

// The page's animation-frame callback: one frame, and the end of the run after the last.
void browserFrame(void* state) {
  auto* run = static_cast<WindowedRun*>(state);
  try {
    const bool more = run->step();
    notifyPageOfFrame();
    if (more) return;
    run->finish();
  } catch (const std::exception& e) {
    run->log().error(std::string("velorra: ") + e.what());
    notifyPageOfStop(e.what());
  }
  emscripten_cancel_main_loop();
}
#endif

// A window and its renderer as the game opens them, one frame shown, nothing else: what the
// game's own memory is measured above.
int runBareWindow(const Args& a) {
  if (std::string reason = noWindowReason(); !reason.empty()) return failNoWindow(reason);
#ifndef __EMSCRIPTEN__
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
#endif
  engine::Log log;
  log.echoLevel = engine::Log::Severity::Warning;
  engine::RenderTargetDef def;
  def.width = a.width;
  def.height = a.height;
  def.fullscreen = a.fullscreen;
  std::unique_ptr<engine::RenderTarget> target = engine::RenderTarget::createWindow(log, def);
  if (!target) return 1;
  target->clear({0, 0, 0, 255});
  target->present();
  if (!a.startupReport.empty() && !StartupReport::write(a.startupReport)) return 1;
  return 0;
}

// `owner` holds the session; in a browser the page keeps it (and the run) from here on.
int runWindowed(const Args& a, std::unique_ptr<GameSession>& owner) {
  auto run = std::make_unique<WindowedRun>(a, *owner);
  if (int failed = run->begin(); failed != 0) return failed;
#ifdef __EMSCRIPTEN__
  // This call does not return: the page calls browserFrame until the run ends or it closes.
  owner.release();
  g_browserRun = run.release();
  emscripten_set_main_loop_arg(browserFrame, g_browserRun, 0, 1);
  return 0;
#else
  while (run->step()) {
  }
  return run->finish();
#endif
}

// Writes the session's state; false (and an error line) when the file cannot be written.
bool writeDump(GameSession& session, const std::string& path) {
  std::ofstream out(path);
  // Log lines may quote bytes that are not UTF-8 (a file name, a player's text): replaced, so
  // the dump is always whole JSON.
  out << session.dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  if (out) return true;
  session.world().log.error("velorra: cannot write " + path);
  return false;
}

int runHeadless(const Args& a, GameSession& session) {
  if (!a.screenshot.empty()) {
    engine::Graphics::Options o;
    o.width = a.width;
    o.height = a.height;
    if (!session.openGraphics(o, nullptr)) {
      printSummary(session);
      return 1;
    }
    session.graphics()->debugView().enabled = a.debugView;
    session.graphics()->renderer().setDrawOnlyScreenshots(true);
  } else {
    session.openAnimationOnly();
  }
  InputScript script;
  if (!a.input.empty()) {
    // The script may name what project.json defines (opening the session has checked it).
    engine::InputBindings project;
    const nlohmann::json& projectJson = session.content().projectJson();
    std::string error;
    if (projectJson.contains("input") && !project.parse(projectJson["input"], "project.json: input", &error))
      throw std::runtime_error(error);
    script = InputScript::load(a.input, InputScript::Names::of(project));
  }
  if (!startScene(a, session)) {
    printSummary(session);
    return 1;
  }
  int exitCode = 0;
  std::unique_ptr<AutoplayBot> bot = a.autoplay ? std::make_unique<AutoplayBot>(a.seed) : nullptr;
  AutoplayReport report;
  for (long long f = 0; f < a.frames; ++f) {
    if (engine::exitRequested()) {
      exitCode = 128 + engine::exitSignal();
      break;
    }
    session.input().beginFrame();
    script.apply(static_cast<uint64_t>(f), session.input(), session.world());
    if (bot) bot->play(session.world(), session.input());
    planScreenshot(a, session, f, a.frames);
    const auto frameStart = std::chrono::steady_clock::now();
    session.frame(a.dt);
    if (f == 0 && !a.startupReport.empty() && !StartupReport::write(a.startupReport)) exitCode = 1;
    if (bot)
      report.afterFrame(session.world(),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
    if (std::find(a.dumpFrames.begin(), a.dumpFrames.end(), f + 1) != a.dumpFrames.end() &&
        !writeDump(session, numberedPath(a.dump, f + 1)))
      exitCode = 1;
  }
  session.close();
  if (session.graphics() && !session.graphics()->renderer().lastScreenshotOk()) exitCode = 1;
  if (bot) {
    session.world().log.info("autoplay: " + std::to_string(report.runs().size()) + " runs ended, " +
                             std::to_string(bot->gameOvers()) + " game overs, " + std::to_string(bot->menuVisits()) +
                             " visits to the menu");
    if (!a.autoplayReport.empty()) {
      std::ofstream out(a.autoplayReport);
      nlohmann::json written = report.toJson();
      written["gameOvers"] = bot->gameOvers();
      written["menuVisits"] = bot->menuVisits();
      out << written.dump(1) << "\n";
      if (!out) {
        session.world().log.error("velorra: cannot write " + a.autoplayReport);
        exitCode = 1;
      }
    }
  }
  if (!a.dump.empty() && !writeDump(session, a.dump)) exitCode = 1;
  printSummary(session);
  return exitCode;
}

// Everything after the command line: the session, the check or the run. A failure before the
// session's log exists is reported on stderr.
int startAndRun(const Args& a, const char* argv0) {
  const bool windowed = !a.headless && !a.check;
  if (windowed) {
    if (std::string reason = noWindowReason(); !reason.empty()) return failNoWindow(reason);
  }
  engine::installExitSignalHandlers();
  // Before the session: removed after the session has written and unlocked it.
  std::unique_ptr<TemporaryStore> ownStore;
  if (!windowed && a.prefs.empty()) {
    ownStore = std::make_unique<TemporaryStore>();
    if (ownStore->path().empty()) {
      std::fprintf(stderr, "velorra: cannot make a temporary folder for the stored preferences; use --prefs DIR\n");
      return 2;
    }
  }
  // On the heap: a browser's windowed run keeps it after this function's stack is gone.
  auto owned = std::make_unique<GameSession>();
  GameSession& session = *owned;
  GameSession::Options options;
  options.contentRoot = a.content.empty() ? GameSession::findContentRoot(argv0) : a.content;
  options.prefsFolder = ownStore ? ownStore->path() : a.prefs;
  options.seed = a.seed;
  if (a.quiet) options.echoLevel = engine::Log::Severity::Error;
  // The check prints its own list, each cause once (the log also holds the follow-on lines).
  options.echoLog = !a.check;
  // Windowed play has sound; headless runs stay silent so they repeat exactly.
  options.audio = windowed;
  options.cacheFolder = a.cache;
  options.openLinks = windowed;
  options.ads = a.ads;
  std::string error;
  if (!session.open(options, &error)) {
    std::fprintf(stderr, "velorra: %s\n", error.c_str());
    return 2;
  }
  try {
    for (const std::string& p : a.presets) applyPreset(session.prefs(), p);
    if (a.check) return runContentCheck(session);
    return a.headless ? runHeadless(a, session) : runWindowed(a, owned);
  } catch (const std::exception& e) {
    const std::string line = std::string("velorra: ") + e.what();
    session.world().log.error(line);
    // The check echoes none of the log (it prints its own list), so its failures are said here.
    if (!session.world().log.echo) std::fprintf(stderr, "error: %s\n", line.c_str());
    return 2;
  }
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The running game's state as JSON for the page and its tests: the world dump (as --dump
// writes it) and whether the on-screen controls are shown; "{}" before the run starts. The
// text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velorra_state() {
  static std::string text;
  nlohmann::json state = nlohmann::json::object();
  if (g_browserRun) {
    GameSession& session = g_browserRun->session();
    state = session.dump();
    state["touchControlsShown"] = session.touchControls().isShown();
  }
  text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

// Writes the stored preferences now: the page calls it when it is hidden, since a phone may
// close a hidden tab without another frame.
extern "C" EMSCRIPTEN_KEEPALIVE void velorra_flush() {
  if (g_browserRun) g_browserRun->session().prefs().flush();
}
#endif

int main(int argc, char** argv) {
  Args a;
  CLI::App app("velorra");
  OptionTexts texts;
  std::vector<CLI::Option*> valued;
  describeArgs(app, a, texts, valued);
  try {
    app.parse(argc, argv);
    finishArgs(app, a, texts, valued);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velorra: %s\n", e.what());
    std::fputs(app.help().c_str(), stdout);
    return 2;
  }
  try {
    if (a.bareWindow) return runBareWindow(a);
    return startAndRun(a, argv[0]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velorra: %s\n", e.what());
    return 2;
  }
}

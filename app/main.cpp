// The velorra executable: plays the game, runs scenes headless for tests, checks the content.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/platform/WindowLoop.h"
#include "engine/prefs/ExitSignal.h"

namespace {

void usage() {
  std::puts(
      "usage: velorra [--headless] [options]\n"
      "       velorra check            validate every scene, template and animation file\n"
      "options:\n"
      "  --scene NAME        scene to start (default: the first of project.json)\n"
      "  --frames N          frames to run headless (default 600)\n"
      "  --dt SECONDS        frame time of headless runs (default 1/60)\n"
      "  --seed N            random seed (default 1)\n"
      "  --prefs DIR         folder of the stored preferences\n"
      "  --pref KEY=int:V    set a stored preference before the start (also float:V)\n"
      "  --input FILE        input timeline (JSON) for headless runs\n"
      "  --dump FILE         write the final state (JSON) to FILE\n"
      "  --content DIR       content folder\n"
      "  --quiet             echo only the log's errors\n"
      "  --screenshot FILE   save the last frame as PNG (with --screenshot-every: FILE-NNNNNN.png)\n"
      "  --screenshot-every N  save every Nth frame\n"
      "  --size WxH          window or off-screen frame size in pixels (default 1280x720)\n"
      "  --fullscreen        start the window in desktop fullscreen\n"
      "  --debug-view        draw colliders, camera bounds, frame rate and object count (F3 toggles)\n"
      "without --headless the window opens; --frames then stops it after N frames");
}

struct Args {
  bool headless = false, check = false, quiet = false, fullscreen = false, framesGiven = false, debugView = false;
  std::string scene, prefs, input, dump, content, screenshot;
  long screenshotEvery = 0;
  int width = 1280, height = 720;
  std::vector<std::string> presets;
  long frames = 600;
  double dt = 1.0 / 60.0;
  uint32_t seed = 1;
};

// A whole number or a number from an option's text, or an error naming the option.
long toLong(const char* option, const std::string& text) {
  std::size_t used = 0;
  long v = 0;
  try {
    v = std::stol(text, &used);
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

bool parseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(std::string(what) + " needs a value");
      return argv[++i];
    };
    if (s == "--headless")
      a.headless = true;
    else if (s == "check")
      a.check = true;
    else if (s == "--quiet")
      a.quiet = true;
    else if (s == "--scene")
      a.scene = value("--scene");
    else if (s == "--frames") {
      a.frames = toLong("--frames", value("--frames"));
      a.framesGiven = true;
    } else if (s == "--screenshot")
      a.screenshot = value("--screenshot");
    else if (s == "--screenshot-every")
      a.screenshotEvery = toLong("--screenshot-every", value("--screenshot-every"));
    else if (s == "--fullscreen")
      a.fullscreen = true;
    else if (s == "--debug-view")
      a.debugView = true;
    else if (s == "--size") {
      std::string v = value("--size");
      std::size_t x = v.find('x');
      if (x == std::string::npos) throw std::runtime_error("--size expects WxH, got '" + v + "'");
      a.width = static_cast<int>(toLong("--size", v.substr(0, x)));
      a.height = static_cast<int>(toLong("--size", v.substr(x + 1)));
    } else if (s == "--dt")
      a.dt = toDouble("--dt", value("--dt"));
    else if (s == "--seed")
      a.seed = static_cast<uint32_t>(toLong("--seed", value("--seed")));
    else if (s == "--prefs")
      a.prefs = value("--prefs");
    else if (s == "--pref")
      a.presets.push_back(value("--pref"));
    else if (s == "--input")
      a.input = value("--input");
    else if (s == "--dump")
      a.dump = value("--dump");
    else if (s == "--content")
      a.content = value("--content");
    else if (s == "--help" || s == "-h") {
      usage();
      std::exit(0);
    } else
      throw std::runtime_error("unknown argument '" + s + "'");
  }
  if (a.frames < 0 || a.dt <= 0) throw std::runtime_error("--frames must be >= 0 and --dt > 0");
  if (a.screenshotEvery < 0) throw std::runtime_error("--screenshot-every must be >= 0");
  if (a.screenshotEvery > 0 && a.screenshot.empty())
    throw std::runtime_error("--screenshot-every needs --screenshot FILE");
  if (a.width < 16 || a.height < 16 || a.width > 8192 || a.height > 8192)
    throw std::runtime_error("--size must be between 16x16 and 8192x8192");
  return true;
}

void applyPreset(engine::PreferenceStore& prefs, const std::string& preset) {
  std::size_t eq = preset.find('='), colon = preset.find(':', eq);
  if (eq == std::string::npos || colon == std::string::npos)
    throw std::runtime_error("--pref expects KEY=int:V or KEY=float:V, got '" + preset + "'");
  std::string key = preset.substr(0, eq), type = preset.substr(eq + 1, colon - eq - 1), v = preset.substr(colon + 1);
  if (type == "int") {
    long n = toLong("--pref", v);
    if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("--pref: " + v + " does not fit a 32-bit integer");
    prefs.setInt(key, static_cast<int32_t>(n));
  } else if (type == "float") {
    prefs.setFloat(key, static_cast<float>(toDouble("--pref", v)));
  } else
    throw std::runtime_error("--pref type must be int or float, got '" + type + "'");
}

// "shot.png" and frame 12 give "shot-000012.png".
std::string numberedPath(const std::string& path, long frame) {
  char number[32];
  std::snprintf(number, sizeof number, "-%06ld", frame);
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + number;
  return path.substr(0, dot) + number + path.substr(dot);
}

// Asks the renderer to save frame `f` (0-based) of `total` when the options want it.
void planScreenshot(const Args& a, GameSession& session, long f, long total) {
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

int runWindowed(const Args& a, GameSession& session) {
  engine::Graphics::Options o;
  o.window = true;
  o.width = a.width;
  o.height = a.height;
  o.fullscreen = a.fullscreen;
  // A target that does not open is an error line of the log already.
  if (!session.openGraphics(o, nullptr)) {
    printSummary(session);
    return 1;
  }
  session.graphics()->debugView().enabled = a.debugView;
  if (!session.start(a.scene)) {
    printSummary(session);
    return 1;
  }
  engine::RenderTarget& target = session.graphics()->target();
  engine::WindowLoop loop(target);
  session.devices().openControllers();
  loop.beforeEvents = [&] { session.input().beginFrame(); };
  loop.onEvent = [&](const SDL_Event& e) {
    // F2 shows or hides the on-screen controls on a desktop.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F2 && !e.key.repeat) {
      engine::TouchControls& touch = session.touchControls();
      touch.mode = touch.isShown() ? engine::TouchControls::Mode::Hidden : engine::TouchControls::Mode::Shown;
      return;
    }
    // F3 shows or hides the debug view.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
      engine::DebugView& debug = session.graphics()->debugView();
      debug.enabled = !debug.enabled;
      return;
    }
    session.devices().handle(e);
  };
  long total = a.framesGiven ? a.frames : -1;
  long f = 0;
  loop.run([&](double real) {
    if (engine::exitRequested() || (total >= 0 && f >= total)) return false;
    planScreenshot(a, session, f, total);
    session.frame(real);
    ++f;
    return true;
  });
  session.close();
  printSummary(session);
  return session.graphics()->renderer().lastScreenshotOk() ? 0 : 1;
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
  } else {
    session.openAnimationOnly();
  }
  InputScript script;
  if (!a.input.empty()) script = InputScript::load(a.input);
  // Why the scene did not load is an error line of the log already.
  if (!session.start(a.scene)) {
    printSummary(session);
    return 1;
  }
  int exitCode = 0;
  for (long f = 0; f < a.frames; ++f) {
    if (engine::exitRequested()) {
      exitCode = 128 + engine::exitSignal();
      break;
    }
    session.input().beginFrame();
    script.apply(static_cast<uint64_t>(f), session.input(), session.world());
    planScreenshot(a, session, f, a.frames);
    session.frame(a.dt);
  }
  session.close();
  if (session.graphics() && !session.graphics()->renderer().lastScreenshotOk()) exitCode = 1;
  if (!a.dump.empty()) {
    std::ofstream out(a.dump);
    out << session.dump().dump(2) << "\n";
    if (!out) {
      session.world().log.error("velorra: cannot write " + a.dump);
      exitCode = 1;
    }
  }
  printSummary(session);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  try {
    parseArgs(argc, argv, a);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velorra: %s\n", e.what());
    usage();
    return 2;
  }
  engine::installExitSignalHandlers();
  GameSession session;
  GameSession::Options options;
  options.contentRoot = a.content.empty() ? GameSession::findContentRoot(argv[0]) : a.content;
  options.prefsFolder = a.prefs;
  options.seed = a.seed;
  if (a.quiet) options.echoLevel = engine::Log::Severity::Error;
  // The check prints its own list, each cause once (the log also holds the follow-on lines).
  options.echoLog = !a.check;
  // Windowed play has sound; headless runs stay silent so they repeat exactly.
  options.audio = !a.headless && !a.check;
  std::string error;
  if (!session.open(options, &error)) {
    std::fprintf(stderr, "velorra: %s\n", error.c_str());
    return 2;
  }
  try {
    for (const std::string& p : a.presets) applyPreset(session.prefs(), p);
    if (a.check) {
      // With the animation content open, fields naming clips and controllers load them, as in a
      // run; the clips and controllers no field names are loaded after the files.
      session.openAnimationOnly();
      engine::ContentLibrary& content = session.content();
      auto& animations = session.world().require<engine::AnimationLibrary>();
      const std::vector<std::string> clips = content.assetNames(engine::AssetKind::AnimationClip);
      const std::vector<std::string> controllers = content.assetNames(engine::AssetKind::AnimatorController);
      auto problems = content.checkAll(session.world(), [&] {
        for (const std::string& name : clips) animations.clip(name);
        for (const std::string& name : controllers) animations.controller(name);
      });
      for (const std::string& p : problems) std::fprintf(stderr, "error: %s\n", p.c_str());
      std::printf("velorra check: %zu scenes, %zu templates, %zu animation files, %zu problems\n",
                  content.sceneNames().size(), content.templateNames().size(), clips.size() + controllers.size(),
                  problems.size());
      return problems.empty() ? 0 : 1;
    }
    return a.headless ? runHeadless(a, session) : runWindowed(a, session);
  } catch (const std::exception& e) {
    session.world().log.error(std::string("velorra: ") + e.what());
    return 2;
  }
}

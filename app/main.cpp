// The velorra executable: plays the game, runs scenes headless for tests, checks the content.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "engine/prefs/ExitSignal.h"

namespace {

void usage() {
  std::puts(
      "usage: velorra [--headless] [options]\n"
      "       velorra check            validate every scene and template\n"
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
      "  --quiet             do not echo the log");
}

struct Args {
  bool headless = false, check = false, quiet = false;
  std::string scene, prefs, input, dump, content;
  std::vector<std::string> presets;
  long frames = 600;
  double dt = 1.0 / 60.0;
  uint32_t seed = 1;
};

bool parseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(std::string(what) + " needs a value");
      return argv[++i];
    };
    if (s == "--headless") a.headless = true;
    else if (s == "check") a.check = true;
    else if (s == "--quiet") a.quiet = true;
    else if (s == "--scene") a.scene = value("--scene");
    else if (s == "--frames") a.frames = std::stol(value("--frames"));
    else if (s == "--dt") a.dt = std::stod(value("--dt"));
    else if (s == "--seed") a.seed = static_cast<uint32_t>(std::stoul(value("--seed")));
    else if (s == "--prefs") a.prefs = value("--prefs");
    else if (s == "--pref") a.presets.push_back(value("--pref"));
    else if (s == "--input") a.input = value("--input");
    else if (s == "--dump") a.dump = value("--dump");
    else if (s == "--content") a.content = value("--content");
    else if (s == "--help" || s == "-h") {
      usage();
      std::exit(0);
    } else throw std::runtime_error("unknown argument '" + s + "'");
  }
  if (a.frames < 0 || a.dt <= 0) throw std::runtime_error("--frames must be >= 0 and --dt > 0");
  return true;
}

void applyPreset(engine::PreferenceStore& prefs, const std::string& preset) {
  std::size_t eq = preset.find('='), colon = preset.find(':', eq);
  if (eq == std::string::npos || colon == std::string::npos)
    throw std::runtime_error("--pref expects KEY=int:V or KEY=float:V, got '" + preset + "'");
  std::string key = preset.substr(0, eq), type = preset.substr(eq + 1, colon - eq - 1), v = preset.substr(colon + 1);
  if (type == "int") prefs.setInt(key, std::stoi(v));
  else if (type == "float") prefs.setFloat(key, std::stof(v));
  else throw std::runtime_error("--pref type must be int or float, got '" + type + "'");
}

int runHeadless(const Args& a, GameSession& session) {
  InputScript script;
  if (!a.input.empty()) script = InputScript::load(a.input);
  if (!session.start(a.scene)) {
    const auto& lines = session.world().log.lines();
    std::fprintf(stderr, "velorra: %s\n", lines.empty() ? "the scene did not load" : lines.back().text.c_str());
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
    session.frame(a.dt);
  }
  session.close();
  nlohmann::json state = session.dump();
  if (!a.dump.empty()) {
    std::ofstream out(a.dump);
    out << state.dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "velorra: cannot write %s\n", a.dump.c_str());
      return 1;
    }
  }
  // The run's result in one line, for people and scripts.
  const auto& prefs = state["prefs"];
  auto pref = [&](const char* k) { return prefs.contains(k) ? prefs[k]["value"].dump() : std::string("-"); };
  std::printf("velorra: scene=%s frames=%llu time=%.2f errors=%zu skullsCollected=%s Money=%s currentLevel=%s\n",
              session.world().sceneName().c_str(), static_cast<unsigned long long>(session.world().time.frameCount),
              session.world().time.time, session.world().log.errorCount(),
              pref("skullsCollected").c_str(), pref("Money").c_str(), pref("currentLevel").c_str());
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
  options.echoLog = !a.quiet;
  std::string error;
  if (!session.open(options, &error)) {
    std::fprintf(stderr, "velorra: %s\n", error.c_str());
    return 2;
  }
  try {
    for (const std::string& p : a.presets) applyPreset(session.prefs(), p);
    if (a.check) {
      session.world().log.echo = false;
      auto problems = session.content().checkAll(session.world());
      for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
      std::printf("velorra check: %zu scenes, %zu templates, %zu problems\n", session.content().sceneNames().size(),
                  session.content().templateNames().size(), problems.size());
      return problems.empty() ? 0 : 1;
    }
    // The window arrives with the drawing layer; until then every run is headless.
    return runHeadless(a, session);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velorra: %s\n", e.what());
    return 2;
  }
}

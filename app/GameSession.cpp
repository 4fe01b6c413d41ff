#include "app/GameSession.h"

#include <cstdlib>
#include <filesystem>

#include "game/Registry.h"

namespace fs = std::filesystem;

bool GameSession::open(const Options& options, std::string* error) {
  world_.log.echo = options.echoLog;
  world_.random.seed(options.seed);
  registerAllTypes(world_.types);
  content_ = std::make_unique<engine::ContentLibrary>(options.contentRoot);
  if (!content_->loadProject(world_.project, error)) return false;
  world_.time.fixedDeltaTime = world_.project.fixedTimeStep;
  physics_ = std::make_unique<engine::PhysicsWorld2D>(world_);
  world_.content = content_.get();
  world_.input = &input_;
  world_.prefs = &prefs_;
  std::string folder = options.prefsFolder.empty() ? engine::PreferenceStore::defaultFolder(world_.project.applicationId)
                                                   : options.prefsFolder;
  engine::Log& log = world_.log;
  if (!prefs_.open(folder, [&log](bool isError, const std::string& line) { isError ? log.error(line) : log.info(line); },
                   error))
    return false;
  world_.beforeSceneLoad.push_back([this] { prefs_.flush(); });
  return true;
}

bool GameSession::start(const std::string& scene) {
  std::string name = scene.empty() ? world_.project.scenes.front() : scene;
  return world_.loadSceneNow(name);
}

void GameSession::frame(double realDelta) {
  world_.runFrame(realDelta);
  prefs_.tick(world_.time.realtimeSinceStartup);
}

void GameSession::close() {
  if (prefs_.isOpen()) prefs_.flush();
}

nlohmann::json GameSession::dump() const {
  nlohmann::json out = world_.dump();
  nlohmann::json p = nlohmann::json::object();
  for (const auto& e : prefs_.entries()) {
    if (e.type == engine::PreferenceStore::ValueType::Int) p[e.key] = {{"type", "int"}, {"value", e.intValue}};
    else p[e.key] = {{"type", "float"}, {"value", e.floatValue}};
  }
  out["prefs"] = p;
  return out;
}

std::string GameSession::findContentRoot(const std::string& executablePath) {
  if (const char* env = std::getenv("VELORRA_CONTENT"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  for (fs::path p : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content"})
    if (fs::exists(p / "project.json", ec)) return p.string();
  return VELORRA_SOURCE_CONTENT;
}

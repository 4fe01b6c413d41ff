#include "app/GameSession.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/ads/LocalAdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/io/UserFolders.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Registry.h"

namespace fs = std::filesystem;

bool GameSession::open(const Options& options, std::string* error) {
  world_.log.echo = options.echoLog;
  world_.log.echoLevel = options.echoLevel;
  world_.random.seed(options.seed);
  registerAllTypes(world_.types);
  content_ = std::make_unique<engine::ContentLibrary>(options.contentRoot);
  if (!content_->loadProject(world_.project, error)) return false;
  adsOption_ = options.ads;
  if (!adsOption_.empty() && adsOption_ != "local") {
    try {
      engine::ScriptedAdService::parse(adsOption_);
    } catch (const std::invalid_argument& e) {
      if (error) *error = std::string("--ads: ") + e.what();
      return false;
    }
  }
  world_.time.fixedDeltaTime = world_.project.fixedTimeStep;
  physics_ = std::make_unique<engine::PhysicsWorld2D>(world_);
  physics3d_ = std::make_unique<engine::PhysicsWorld3D>(world_);
  services_.push_back(world_.provide<engine::ContentProvider>(*content_));
  platform_ = std::make_unique<engine::Platform>(
      world_.log, world_.project.applicationId,
      options.openLinks ? engine::Platform::Links::Open : engine::Platform::Links::Record);
  services_.push_back(world_.provide<engine::Platform>(*platform_));
  // Names defined twice are reported once here; every field naming one is refused at load.
  for (const std::string& problem : content_->indexProblems()) world_.log.error(problem);
  services_.push_back(world_.provide<engine::InputState>(input_));
  services_.push_back(world_.provide<engine::PreferenceStore>(prefs_));
  std::string folder = options.prefsFolder.empty()
                           ? engine::PreferenceStore::defaultFolder(world_.project.applicationId)
                           : options.prefsFolder;
  engine::Log& log = world_.log;
  // A folder that cannot be used now is not the end of the game: it plays on, says on screen
  // that progress is not saved, and the store tries again. A second running copy is refused.
  if (!prefs_.openOrKeepTrying(folder, error)) return false;
  world_.beforeSceneLoad.push_back([this] { prefs_.flush(); });

  engine::InputBindings bindings;
  const nlohmann::json& project = content_->projectJson();
  if (project.contains("input") && !bindings.parse(project["input"], "project.json: input", error)) return false;
  // A broken file of the player's is reported once and left as it is; the project's bindings stay.
  std::string playerError;
  if (!bindings.loadPlayerFile((fs::path(folder) / engine::InputBindings::kPlayerFileName).string(), &playerError)) {
    playerControlsProblem_ = "controls: " + playerError + "; using the game's own controls";
    log.error(playerControlsProblem_);
  }
  if (auto show = bindings.showTouchControls())
    touch_.mode = *show ? engine::TouchControls::Mode::Shown : engine::TouchControls::Mode::Hidden;
  devices_ = std::make_unique<engine::SdlInputTranslator>(input_, std::move(bindings), log);
  // A left click on a button of the interface or on an on-screen control is theirs alone:
  // it does not also fire through the bindings of the mouse.
  devices_->setPressTaker(
      [this](glm::vec2 p) { return touch_.takesPress(p) || engine::EventSystem::takesPress(world_, p); });
  services_.push_back(world_.provide<engine::TouchControls>(touch_));

  audio_ = std::make_unique<engine::AudioMixer>(world_, (fs::path(options.contentRoot) / "sounds").string());
  services_.push_back(world_.provide<engine::AudioMixer>(*audio_));
  cacheFolder_ = options.cacheFolder;
  if (const std::string cache = cacheFolder(options.audio); !cache.empty())
    audio_->library().setCacheDirectory((fs::path(cache) / "sounds").string());
  if (options.audio) audio_->open();
  settings_.load(folder);
  services_.push_back(world_.provide<PlayerSettings>(settings_));
  settings_.applyTo(world_);
  return true;
}

bool GameSession::openGraphics(engine::Graphics::Options options, std::string* error) {
  animations_.reset();
  options.contentRoot = content_->root();
  options.cacheFolder = cacheFolder(options.window);
  graphics_ = engine::Graphics::create(world_, options);
  if (!graphics_) {
    if (error) *error = std::string("cannot open the ") + (options.window ? "window" : "off-screen target");
    return false;
  }
  // Pointer positions are reference pixels of this screen; resize events keep them so.
  int width = options.width, height = options.height;
  if (SDL_Window* window = graphics_->target().window()) SDL_GetWindowSize(window, &width, &height);
  devices_->setWindowSize(width, height);
  // Through the session, not the target itself: a later openGraphics() replaces the target.
  if (graphics_->target().window())
    platform_->setFullscreenSwitch({[this](bool on) { return graphics_ && graphics_->target().setFullscreen(on); },
                                    [this] { return graphics_ && graphics_->target().isFullscreen(); }});
  settings_.applyTo(world_);
  return true;
}

std::string GameSession::cacheFolder(bool window) const {
  if (!cacheFolder_.empty()) return cacheFolder_;
#ifndef __EMSCRIPTEN__
  // A window keeps what it made in the user's cache folder; headless runs (tests, scripts)
  // keep nothing unless told where. (A browser page has no disk: its files live in memory.)
  if (window) return engine::UserFolders::cache(world_.project.applicationId);
#else
  (void)window;
#endif
  return {};
}

void GameSession::openAnimationOnly() {
  if (!graphics_ && !animations_) animations_ = engine::Graphics::animationOnly(world_, content_->root());
}

bool GameSession::openAds(std::string* error) {
  const bool local = adsOption_ == "local" || (adsOption_.empty() && graphics_ && graphics_->target().window());
  if (local && graphics_) {
    ads_ = std::make_unique<engine::LocalAdService>(world_, graphics_->renderer(), graphics_->ui().text());
  } else {
    if (local) world_.log.warning("adverts: the local service needs graphics; using the script \"finished\"");
    try {
      ads_ = std::make_unique<engine::ScriptedAdService>(world_.log,
                                                         local || adsOption_.empty() ? "finished" : adsOption_);
    } catch (const std::invalid_argument& e) {
      if (error) *error = std::string("--ads: ") + e.what();
      return false;
    }
  }
  services_.push_back(world_.provide<engine::AdService>(*ads_));
  return true;
}

bool GameSession::start(const std::string& scene) {
  if (!ads_) {
    std::string error;
    if (!openAds(&error)) {
      world_.log.error(error);
      return false;
    }
  }
  // Animation content belongs to every run, drawn or not.
  openAnimationOnly();
  std::string name = scene.empty() ? world_.project.scenes.front() : scene;
  return world_.loadSceneNow(name);
}

bool GameSession::previewSection(const std::string& name, std::string* error) {
  engine::SceneObject* section = nullptr;
  std::vector<engine::Component*> sequences;
  world_.forEachObject([&](engine::SceneObject& o) {
    if (!section && o.name == name) section = &o;
    for (const auto& c : o.components())
      if (c->typeName() == "Test" || c->typeName() == "MapLoop") sequences.push_back(c.get());
  });
  if (!section) {
    if (error) *error = "the scene has no object named '" + name + "' to preview";
    return false;
  }
  for (engine::Component* c : sequences) c->setEnabled(false);
  for (engine::SceneObject* o = section; o; o = o->parent()) o->setActive(true);
  // A child "Preview" marks where the hero stands to look at the section; else its own x.
  engine::SceneObject* spot = section->find("Preview");
  if (engine::SceneObject* hero = world_.findWithTag("Player")) {
    glm::vec3 p = hero->position();
    hero->setPosition(spot ? spot->position() : glm::vec3(section->position().x, p.y, p.z));
  }
  if (engine::SceneObject* camera = world_.findWithTag("MainCamera")) {
    glm::vec3 p = camera->position();
    camera->setPosition({(spot ? spot : section)->position().x, p.y, p.z});
  }
  world_.log.info("previewing '" + section->path() + "' alone");
  return true;
}

void GameSession::frame(double realDelta) {
  if (ads_ && ads_->holdsGame()) {
    // A full-screen advert: the game stands still, untouched (time scale, pause, game over);
    // only real time runs on, and the frame shows the frozen scene under the card.
    world_.holdFrame(realDelta);
    ads_->hold(realDelta, input_);
    if (graphics_) graphics_->renderer().render();
    prefs_.tick(world_.time.realtimeSinceStartup);
    world_.log.takeQueued();
    return;
  }
  showSaveProblem();
  // The on-screen controls settle before the frame, so components see this frame's presses.
  touch_.update(input_);
  world_.runFrame(realDelta);
  prefs_.tick(world_.time.realtimeSinceStartup);
  // What the sound thread reported reaches the log (and stderr) within a frame.
  world_.log.takeQueued();
}

void GameSession::showSaveProblem() {
  const std::string problem = prefs_.saveProblem();
  if (problem.empty() && !saveBanner_) return;
  const std::string text = problem.empty() ? std::string() : "Progress cannot be saved: " + problem;
  engine::SceneObject* banner = world_.findPath(kSaveBannerName);
  if (!banner && text.empty()) {
    saveBanner_ = false;
    return;
  }
  if (!banner) {
    // Kept across scene loads and drawn over the scene by the interface overlay, along the
    // bottom edge where the game shows nothing else; light text over a dark shadow reads on
    // sky and ground alike. An empty text is not drawn, so it stays once saving works again.
    banner = world_.createObject(kSaveBannerName);
    banner->setPosition({0.5f, 0.f, 100.f});
    engine::SceneObject* shadow = world_.createObject("Shadow", banner);
    shadow->setLocalPosition({0.f, 0.f, -1.f});
    for (engine::SceneObject* o : {banner, shadow}) {
      auto* label = o->addComponent<engine::ScreenText>();
      label->fontSize = 20;
      label->alignment = 1;
      label->font = "sans-bold";
      label->color = o == banner ? engine::Color{1.f, 0.9f, 0.45f, 1.f} : engine::Color{0.f, 0.f, 0.f, 0.8f};
      label->pixelOffset = o == banner ? glm::vec2{0.f, 40.f} : glm::vec2{2.f, 38.f};
    }
    world_.keepOnLoad(banner);
    saveBanner_ = true;
  }
  for (engine::SceneObject* o : {banner, banner->find("Shadow")})
    if (auto* label = o ? o->getComponent<engine::ScreenText>() : nullptr; label && label->text != text)
      label->text = text;
}

void GameSession::close() {
  if (prefs_.isOpen()) prefs_.flush();
}

nlohmann::json GameSession::dump() const {
  nlohmann::json out = world_.dump();
  nlohmann::json p = nlohmann::json::object();
  for (const auto& e : prefs_.entries()) {
    if (e.type == engine::PreferenceStore::ValueType::Int)
      p[e.key] = {{"type", "int"}, {"value", e.intValue}};
    else
      p[e.key] = {{"type", "float"}, {"value", e.floatValue}};
  }
  out["prefs"] = p;
  if (platform_) out["openedUrls"] = platform_->openedUrls();
  return out;
}

std::string GameSession::findContentRoot(const std::string& executablePath) {
  if (const char* env = std::getenv("VELORRA_CONTENT"); env && *env) return env;
  std::error_code ec;
  // The running file itself: argv[0] is only a name ("velorra") when the shell found it on PATH.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = fs::weakly_canonical(fs::path(executablePath), ec);
  // Beside the executable (a build folder), one up, or the installed layout: <prefix>/bin/velorra
  // with <prefix>/share/velorra/content, wherever the prefix is.
  const fs::path bin = exe.parent_path();
  for (fs::path p :
       {bin / "content", bin.parent_path() / "content", bin.parent_path() / "share" / "velorra" / "content"})
    if (fs::exists(p / "project.json", ec)) return p.string();
  return VELORRA_SOURCE_CONTENT;
}

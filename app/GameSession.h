#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/AdService.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/input/TouchControls.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemLogRoute.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ActiveComponents.h"
#include "game/menus/PlayerSettings.h"

// Everything a run of the game needs, set up the same way for the window and headless runs:
// the content, the world with every component type, the stored preferences and the input.
// world().log is the session's one log: every module reports there, and so do SDL and the
// sound library while the session lives.
class GameSession {
 public:
  struct Options {
    std::string contentRoot;
    // Empty: the user's data directory for the application identifier.
    std::string prefsFolder;
    uint32_t seed = 1;
    // Echo the log to stderr (false: not at all), from this severity up.
    bool echoLog = true;
    engine::Log::Severity echoLevel = engine::Log::Severity::Info;
    // Open the sound output (windowed runs); headless runs stay silent and deterministic.
    bool audio = false;
    // Where synthesised sounds and rasterised sprites are kept between starts; empty: the user's
    // cache folder for a window, nowhere for headless runs (made again each start).
    std::string cacheFolder;
    // Open links in the system's browser (windowed runs); otherwise they are only recorded.
    bool openLinks = false;
    // The advertising service: "local" draws adverts as a card over the game (needs graphics),
    // anything else is a ScriptedAdService script ("finished", "skipped:30,failed", "never").
    // Empty: local when a window is open, otherwise the script "finished".
    std::string ads;
  };

  GameSession() = default;
  // Loads project.json and opens the stored preferences; false with *error set on failure.
  bool open(const Options& options, std::string* error);
  // Drawing for this session: a window or an off-screen target (screenshots), with the
  // sprites, fonts, user interface and animation content. False with *error set on failure.
  bool openGraphics(engine::Graphics::Options options, std::string* error);
  // Animation content without drawing (headless runs that save no frames).
  void openAnimationOnly();
  engine::Graphics* graphics() { return graphics_.get(); }

  // Loads the named scene (empty: the first scene of project.json).
  bool start(const std::string& scene);
  // Shows one part of the loaded scene alone (a map section or the finale, by object name): the
  // map sequences ("Test", "MapLoop") are switched off, the object is switched on and the hero
  // is moved to its child "Preview" (else to the object's x), the camera with it. False with
  // *error set when no object has that name.
  bool previewSection(const std::string& name, std::string* error);
  // One frame of `realDelta` seconds (input already fed for this frame: the window loop
  // calls input().beginFrame(), then devices().handle(event) for each SDL event).
  void frame(double realDelta);
  // Writes the stored preferences (exit).
  void close();

  // Name of the kept object whose label tells the player that progress cannot be saved and why.
  static constexpr const char* kSaveBannerName = "SaveProblemBanner";

  engine::World& world() { return world_; }
  engine::InputState& input() { return input_; }
  engine::PreferenceStore& prefs() { return prefs_; }
  engine::ContentLibrary& content() { return *content_; }
  // SDL keyboard, mouse, touch and game controllers into input(), through the bindings of
  // project.json and the player's controls.json next to the stored preferences.
  engine::SdlInputTranslator& devices() { return *devices_; }
  engine::TouchControls& touchControls() { return touch_; }
  engine::ActiveComponents& activeComponents() { return active_; }
  engine::AudioMixer& audio() { return *audio_; }
  // Why the player's controls.json was ignored at open (empty when it loaded or is absent).
  const std::string& playerControlsProblem() const { return playerControlsProblem_; }
  engine::Platform& platform() { return *platform_; }
  // The advertising service, made by start() (null before).
  engine::AdService* ads() { return ads_.get(); }
  // The player's settings.json beside controls.json, read at open.
  PlayerSettings& settings() { return settings_; }

  // The world dump plus the stored preferences and the links opened or recorded.
  nlohmann::json dump() const;

  // The content folder: $VELORRA_CONTENT, a folder "content" next to the executable or one up,
  // <prefix>/share/velorra/content for <prefix>/bin/velorra (installed), or the source tree.
  static std::string findContentRoot(const std::string& executablePath);

 private:
  // Shows or updates the save banner while the stored preferences cannot reach the disk.
  void showSaveProblem();
  // The folder synthesised sounds and rasterised sprites are kept in: --cache, else the user's
  // cache folder for a window, else none.
  std::string cacheFolder(bool window) const;
  // Makes the advertising service the options ask for; false with *error set on a bad script.
  bool openAds(std::string* error);

  engine::World world_;
  // Gone after everything below, which may still report while it shuts down.
  engine::SystemLogRoute systemLog_{world_.log};
  // Right after the world: its lists are filled as the scene's components switch on.
  engine::ActiveComponents active_{world_};
  // After the world: goes first, while the world's objects still exist.
  std::unique_ptr<engine::PhysicsWorld2D> physics_;
  std::unique_ptr<engine::PhysicsWorld3D> physics3d_;
  engine::InputState input_;
  engine::PreferenceStore prefs_{world_.log};
  std::unique_ptr<engine::ContentLibrary> content_;
  engine::TouchControls touch_;
  std::unique_ptr<engine::AudioMixer> audio_;
  PlayerSettings settings_{world_.log};
  std::unique_ptr<engine::Platform> platform_;
  std::unique_ptr<engine::SdlInputTranslator> devices_;
  // Before the graphics: the local service is an overlay of their renderer.
  std::unique_ptr<engine::AdService> ads_;
  std::string adsOption_;
  // After the world: destroyed first, since they are registered with it.
  std::unique_ptr<engine::Graphics> graphics_;
  std::unique_ptr<engine::AnimationLibrary> animations_;
  // Last: the services are unregistered before any of them goes, so the world's last objects
  // (destroyed with the world) never reach one that is gone.
  std::vector<engine::ServiceRegistration> services_;
  std::string playerControlsProblem_;
  std::string cacheFolder_;
  // True once the save banner was made (it is looked up by name from then on).
  bool saveBanner_ = false;
};

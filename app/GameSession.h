#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/prefs/PreferenceStore.h"

// Everything a run of the game needs, set up the same way for the window and headless runs:
// the content, the world with every component type, the stored preferences and the input.
class GameSession {
 public:
  struct Options {
    std::string contentRoot;
    // Empty: the user's data directory for the application identifier.
    std::string prefsFolder;
    uint32_t seed = 1;
    bool echoLog = true;
  };

  GameSession() = default;
  // Loads project.json and opens the stored preferences; false with *error set on failure.
  bool open(const Options& options, std::string* error);
  // Loads the named scene (empty: the first scene of project.json).
  bool start(const std::string& scene);
  // One frame of `realDelta` seconds (input already fed for this frame).
  void frame(double realDelta);
  // Writes the stored preferences (exit).
  void close();

  engine::World& world() { return world_; }
  engine::InputState& input() { return input_; }
  engine::PreferenceStore& prefs() { return prefs_; }
  engine::ContentLibrary& content() { return *content_; }

  // The world dump plus the stored preferences.
  nlohmann::json dump() const;

  // The content folder: $VELORRA_CONTENT, the folder next to the executable, or the source tree.
  static std::string findContentRoot(const std::string& executablePath);

 private:
  engine::World world_;
  // After the world: goes first, while the world's objects still exist.
  std::unique_ptr<engine::PhysicsWorld2D> physics_;
  engine::InputState input_;
  engine::PreferenceStore prefs_;
  std::unique_ptr<engine::ContentLibrary> content_;
};

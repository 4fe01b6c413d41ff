#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Log;
class World;
}  // namespace engine

// The player's own settings, kept in settings.json beside controls.json (not in the stored
// preferences): music and effects volume (linear 0..1, on top of the mixer's volumes),
// fullscreen on desktop and whether the on-screen controls always show. A world service made
// by the session: read once at start, written atomically on every change. A broken file is
// reported once and ignored (the defaults play on; the next change replaces it).
class PlayerSettings {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  float musicVolume = 1.f;
  float effectsVolume = 1.f;
  // Unset until the player chooses: the window's start and controls.json decide until then.
  std::optional<bool> fullscreen;
  std::optional<bool> showTouchControls;

  explicit PlayerSettings(engine::Log& log) : log_(log) {}

  // Reads folder/settings.json (an empty folder: memory only, nothing is read or written).
  void load(const std::string& folder);
  // Writes the file atomically; false (reported) when it cannot be written.
  bool save();
  // Sets the mixer's player gains, the on-screen controls and fullscreen from these values.
  void applyTo(engine::World& world) const;

  // The file's text, and reading it back: false with *error naming the entry at fault.
  nlohmann::json toJson() const;
  static bool fromJson(const nlohmann::json& j, PlayerSettings& out, std::string* error);

  // Why the file was ignored at load (empty when it loaded or is absent).
  const std::string& problem() const { return problem_; }
  const std::string& folder() const { return folder_; }

 private:
  engine::Log& log_;
  std::string folder_;
  std::string problem_;
};

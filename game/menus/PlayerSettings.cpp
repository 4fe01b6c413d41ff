/*
 * Moves the player's settings between a JSON file, this object and the engine's services. load
 * must come first, because it sets the folder that save writes to. Parsed values go through a
 * scratch copy and reach the object only once every entry has passed its check. applyTo then
 * pushes them to whichever services exist and passes over the others.
 */
#include "game/menus/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/io/RegularFile.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceFile.h"

namespace {

// An absent key counts as success and leaves `out` as it was, so a partial file is valid. The
// whole number 1 passes; 1.5 and the string "0.5" are refused.
bool readVolume(const nlohmann::json& j, const char* key, float& out, std::string* error) {
  if (!j.contains(key)) return true;
  const nlohmann::json& v = j[key];
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 || v.get<double>() > 1.0) {
    *error = std::string("'") + key + "': expected a number from 0 to 1, got " + v.dump();
    return false;
  }
  out = v.get<float>();
  return true;
}

// Absent keeps the optional as it is, so "not chosen" stays distinct from false.
bool readFlag(const nlohmann::json& j, const char* key, std::optional<bool>& out, std::string* error) {
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) {
    *error = std::string("'") + key + "': expected true or false, got " + j[key].dump();
    return false;
  }
  out = j[key].get<bool>();
  return true;
}

}  // namespace

nlohmann::json PlayerSettings::toJson() const {
  // Whole percent, written as the short decimal a person would type (0.8, not 0.800000011920929).
  const auto percent = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
  // Rounding to percent drops finer values: 0.125 becomes 12.5, rounds to 13 and is written as
  // 0.13.
  nlohmann::json j = {{"musicVolume", percent(musicVolume)}, {"effectsVolume", percent(effectsVolume)}};
  // An unset choice is left out of the file, so it is still unset after the next load.
  if (fullscreen) j["fullscreen"] = *fullscreen;
  if (showTouchControls) j["showTouchControls"] = *showTouchControls;
  return j;
}

bool PlayerSettings::fromJson(const nlohmann::json& j, PlayerSettings& out, std::string* error) {
  if (!j.is_object()) {
    *error = "expected an object";
    return false;
  }
  // Unknown names fail the whole file, so a new setting must be added to this list as well as to
  // toJson.
  for (const auto& [key, value] : j.items())
    if (key != "musicVolume" && key != "effectsVolume" && key != "fullscreen" && key != "showTouchControls") {
      *error = "unknown entry '" + key + "' (expected musicVolume, effectsVolume, fullscreen, showTouchControls)";
      return false;
    }
  // All or nothing: a file with one bad entry changes none of the values.
  PlayerSettings read = out;
  if (!readVolume(j, "musicVolume", read.musicVolume, error) ||
      !readVolume(j, "effectsVolume", read.effectsVolume, error) ||
      !readFlag(j, "fullscreen", read.fullscreen, error) ||
      !readFlag(j, "showTouchControls", read.showTouchControls, error))
    return false;
  // Copied field by field because the Log reference member rules out assigning the whole object. A
  // new setting needs its own line here.
  out.musicVolume = read.musicVolume;
  out.effectsVolume = read.effectsVolume;
  out.fullscreen = read.fullscreen;
  out.showTouchControls = read.showTouchControls;
  return true;
}

void PlayerSettings::load(const std::string& folder) {
  folder_ = folder;
  problem_.clear();
  if (folder.empty()) return;
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  std::string text, error;
  switch (engine::RegularFile::read(path, kMaxBytes, &text, &error)) {
    case engine::RegularFile::Result::Missing:
      return;
    case engine::RegularFile::Result::Read: {
      // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
      nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      if (j.is_discarded())
        error = "does not parse as JSON";
      else if (fromJson(j, *this, &error))
        return;
      break;
    }
    // Other read results arrive with their reason already in `error`.
    default:
      break;
  }
  problem_ = "settings: " + path + ": " + error + "; using the default settings";
  log_.error(problem_);
}

bool PlayerSettings::save() {
  // Memory-only mode counts as success, since there is nothing to write.
  if (folder_.empty()) return true;
  std::string error;
  if (engine::PreferenceFile::writeAtomically(folder_, kFileName, toJson().dump(2) + "\n", &error)) return true;
  log_.error("settings: cannot write " + (std::filesystem::path(folder_) / kFileName).string() + ": " + error);
  return false;
}

void PlayerSettings::applyTo(engine::World& world) const {
  if (auto* audio = world.service<engine::AudioMixer>()) {
    audio->mixer().setGroupPlayerGain("music", musicVolume);
    audio->mixer().setGroupPlayerGain("effects", effectsVolume);
  }
  // False selects Auto rather than hiding the controls; an unset choice leaves the mode untouched.
  if (auto* touch = world.service<engine::TouchControls>(); touch && showTouchControls)
    touch->mode = *showTouchControls ? engine::TouchControls::Mode::Shown : engine::TouchControls::Mode::Auto;
  // Acts only on desktop, with a choice made, and when the window's state differs from it.
  if (auto* platform = world.service<engine::Platform>(); platform && fullscreen &&
                                                          platform->kind == engine::PlatformKind::Desktop &&
                                                          platform->isFullscreen() != *fullscreen)
    platform->setFullscreen(*fullscreen);
}

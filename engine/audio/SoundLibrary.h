#pragma once

#include "engine/audio/SoundClip.h"

#include <map>
#include <string>

#include "engine/log/Log.h"

namespace engine {

// Loads clips by name from one folder and keeps them. A name without an extension looks for
// <name>.sfx (a synth recipe, rendered at load), then <name>.wav, then <name>.ogg; a name
// with one loads that file. A clip that is missing or broken is reported once and comes
// back empty (silent), so callers never need to check.
class SoundLibrary {
 public:
  // `directory` holds the sound files; load errors are error lines of `log`.
  SoundLibrary(std::string directory, Log& log);

  // The clip called `name`, loaded on first request.
  SoundClip load(const std::string& name);

  // True when a file for `name` exists (without loading it): content checks.
  bool hasSound(const std::string& name) const;

  // True when `name` has been requested before (loaded or failed).
  bool isLoaded(const std::string& name) const;

  // Forgets one clip; voices playing it keep their samples until they end.
  void unload(const std::string& name);

  // Forgets every clip.
  void clear();

  // The folder clips are loaded from.
  const std::string& directory() const { return directory_; }

 private:
  SoundClip loadUncached(const std::string& name);
  SoundClip loadRecipe(const std::string& path, const std::string& name);
  SoundClip loadAudioFile(const std::string& path, const std::string& name);

  std::string directory_;
  Log& log_;
  std::map<std::string, SoundClip> clips_;
};

}  // namespace engine

#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;

// The game's audio service: owns the sound output, the mixer (groups "master" > "music",
// "effects"; exposed parameters "MasterVolGroups", "MusicVolGroups", "SfxVolGroups" in dB;
// snapshots "main" and "pause") and the library of clips. Found by components with
// world().service<AudioMixer>(). Without a sound device the game runs silent: that is
// said once in the log, never an error.
class AudioMixer : public Subsystem {
 public:
  // `soundsDirectory` holds the clips (content/sounds).
  AudioMixer(World& world, std::string soundsDirectory);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the sound output (falls back to silence); true when a mixer runs. Without open()
  // everything works and nothing plays (headless runs).
  bool open();
  // Stops every voice and closes the output.
  void close();
  bool isOpen() const { return device_.isOpen(); }
  // True when nothing can be heard (dummy driver, no device, or never opened).
  bool isSilent() const { return device_.isSilent(); }

  // The clip called `name`, loaded on first use; empty (and reported once) when missing.
  SoundClip clip(const std::string& name);
  // True when a sound file of that name exists.
  bool hasClip(const std::string& name) const { return library_.hasSound(name); }

  // An exposed parameter in dB (its mixer's own unit); false (logged) for an unknown name.
  bool setFloat(const std::string& param, float db) { return mixer_.setFloat(param, db); }
  float getFloat(const std::string& param) const { return mixer_.getFloat(param); }
  // Blends to a snapshot ("main", "pause") over `seconds` of real time; 0 switches at once.
  bool transitionTo(const std::string& snapshot, float seconds) { return mixer_.transitionTo(snapshot, seconds); }

  // Plays a clip once at a world position, panned by its place in the view; the voice
  // belongs to no object, so it plays on when the caller is gone.
  Voice playClipAtPoint(const SoundClip& clip, const glm::vec3& position, float volume = 1.f,
                        const std::string& group = "effects");
  // Clips played at a point so far (dumps and tests; counts also while running silent).
  int pointPlayCount() const { return pointPlays_; }
  // Pan of a world position: -1 at the view's left edge, 1 at its right edge.
  float panAt(const glm::vec3& position) const;

  // The view used for panning, in world units. Unless set, it follows the x of the object
  // tagged "MainCamera" with `viewHalfWidth`.
  void setView(float centerX, float halfWidth);
  float viewHalfWidth = 8.9f;  // an orthographic size of 5 at 16:9

  Mixer& mixer() { return mixer_; }

 private:
  int pointPlays_ = 0;

 public:
  SoundLibrary& library() { return library_; }
  const SoundLibrary& library() const { return library_; }

  // Advances snapshot blends and delayed voices by the frame's real time.
  void lateFrame() override;

 private:
  World& world_;
  AudioDevice device_;
  Mixer mixer_;
  SoundLibrary library_;
  float viewCenterX_ = 0.f;
  bool viewFixed_ = false;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/log/Log.h"

namespace engine {

// The process's sound output: SDL audio with the mixer at 44100 Hz, 16-bit, stereo.
// Having no sound device is not an error: it falls back to SDL's dummy driver (the mixer
// still runs, nothing is heard), and failing that runs without a mixer. Either way it
// reports once. SDL_AUDIODRIVER picks the driver as usual. Only one may be open at a time.
class AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 1024;

  // Running silent is an info line of `log`.
  explicit AudioDevice(Log& log);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the output; true when a mixer is running (on any driver, dummy included).
  // Call once at start-up, after SDL_Init; opening an open device does nothing.
  bool open();

  // Stops all sound and closes the output. Called by the destructor.
  void close();

  // True while the mixer runs, so clips can play.
  bool isOpen() const { return open_; }

  // True when nothing can be heard: the dummy driver or no mixer at all.
  bool isSilent() const { return !open_ || driver_ == "dummy"; }

  // Name of the SDL audio driver in use; empty when closed.
  const std::string& driverName() const { return driver_; }

 private:
  bool initAndOpen();
  void shutdownSubsystem();

  Log& log_;
  std::string driver_;
  bool open_ = false;
  bool initedAudio_ = false;  // we started SDL's audio subsystem and stop it on close
  bool forcedDummy_ = false;  // we set the driver hint and reset it on close
  bool reportedSilent_ = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A sound held in memory as interleaved 16-bit stereo frames at 44100 Hz, the format the
// audio device is opened with. Copies share the samples; the mixer's chunk is made on first
// use while a device is open and freed with the last copy.
class SoundClip {
 public:
  static constexpr int kSampleRate = 44100;

  // An empty clip: plays nothing, zero length.
  SoundClip() = default;

  // Wraps interleaved stereo frames; an odd count drops the last value.
  SoundClip(std::string name, std::vector<int16_t> interleaved);

  // Name the clip was loaded under, for messages.
  const std::string& name() const;

  // True when the clip has no frames.
  bool isEmpty() const { return frameCount() == 0; }

  // Number of stereo frames.
  int64_t frameCount() const;

  // Length in seconds.
  float seconds() const { return static_cast<float>(frameCount()) / kSampleRate; }

  // Interleaved left/right values, frameCount() * 2 of them; empty for an empty clip.
  const std::vector<int16_t>& samples() const;

  // The mixer's chunk over the samples; null when empty or no device is open.
  Mix_Chunk* chunk() const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

}  // namespace engine

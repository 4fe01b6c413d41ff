#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A sound held in memory as interleaved 16-bit stereo frames at 44100 Hz, the format the
// audio device is opened with. Copies share the samples; the mixer's chunk is made on first
// use while a device is open and freed with the last copy. A clip may be made later: its
// length is known at once, its samples are made by the first call that needs them (or by
// prepare() on a worker thread), once.
class SoundClip {
 public:
  static constexpr int kSampleRate = 44100;

  // An empty clip: plays nothing, zero length.
  SoundClip() = default;

  // Wraps interleaved stereo frames; an odd count drops the last value.
  SoundClip(std::string name, std::vector<int16_t> interleaved);

  // A clip of `frames` stereo frames whose samples `make` returns when first needed; `make`
  // may run on another thread (prepare) and must return exactly that many frames, or the
  // clip is silent.
  SoundClip(std::string name, int64_t frames, std::function<std::vector<int16_t>()> make);

  // Makes the samples now if they are not made yet; safe from any thread.
  void prepare() const;
  // True once the samples exist (an eager clip, or a made one).
  bool isPrepared() const;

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

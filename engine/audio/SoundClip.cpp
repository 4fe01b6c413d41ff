/*
 * Keeps a sound's samples in one shared, reference-counted block, so copying a clip copies a
 * pointer and work done through one copy shows in all. Calls that need samples go through
 * ensure(), which runs the maker at most once to completion and publishes the result. chunk() then
 * wraps those samples for the mixer without copying them.
 */
#include "engine/audio/SoundClip.h"

#include <SDL_mixer.h>

#include <atomic>
#include <mutex>

namespace engine {

struct SoundClip::Data {
  std::string name;
  int64_t frames = 0;
  std::function<std::vector<int16_t>()> make;  // empty once made
  std::once_flag made;
  std::atomic<bool> ready{false};
  std::vector<int16_t> pcm;
  Mix_Chunk* chunk = nullptr;  // borrows pcm; Mix_FreeChunk leaves the buffer alone

  // Concurrent callers block until the first finishes. If the maker throws, the flag stays unset
  // and the next call tries again.
  void ensure() {
    std::call_once(made, [this] {
      if (make) {
        std::vector<int16_t> out = make();
        // A maker that disagrees with the length it promised leaves the clip silent rather
        // than letting a voice read past its samples.
        if (static_cast<int64_t>(out.size()) == frames * 2) pcm = std::move(out);
        // Releases whatever the maker captured.
        make = nullptr;
      }
      ready.store(true, std::memory_order_release);
    });
  }

  ~Data() {
    // Halts any channel still playing it before the samples go.
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
};

SoundClip::SoundClip(std::string name, std::vector<int16_t> interleaved) : data_(std::make_shared<Data>()) {
  if (interleaved.size() % 2 != 0) interleaved.pop_back();
  data_->name = std::move(name);
  data_->frames = static_cast<int64_t>(interleaved.size() / 2);
  data_->pcm = std::move(interleaved);
  // With no maker this only sets the ready flag, so isPrepared() is true from the start.
  data_->ensure();
}

SoundClip::SoundClip(std::string name, int64_t frames, std::function<std::vector<int16_t>()> make)
    : data_(std::make_shared<Data>()) {
  data_->name = std::move(name);
  data_->frames = frames > 0 ? frames : 0;
  data_->make = std::move(make);
}

const std::string& SoundClip::name() const {
  static const std::string kEmpty;
  return data_ ? data_->name : kEmpty;
}

int64_t SoundClip::frameCount() const { return data_ ? data_->frames : 0; }

void SoundClip::prepare() const {
  if (data_) data_->ensure();
}

bool SoundClip::isPrepared() const { return !data_ || data_->ready.load(std::memory_order_acquire); }

const std::vector<int16_t>& SoundClip::samples() const {
  static const std::vector<int16_t> kNone;
  if (!data_) return kNone;
  data_->ensure();
  return data_->pcm;
}

Mix_Chunk* SoundClip::chunk() const {
  if (isEmpty()) return nullptr;
  data_->ensure();
  if (data_->pcm.empty()) return nullptr;
  // Without an open device nothing is stored, so a later call can still build the chunk. The
  // pointer is not locked, unlike the samples.
  if (data_->chunk == nullptr && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    auto* bytes = reinterpret_cast<Uint8*>(data_->pcm.data());
    data_->chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(data_->pcm.size() * sizeof(int16_t)));
  }
  return data_->chunk;
}

}  // namespace engine

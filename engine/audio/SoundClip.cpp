#include "engine/audio/SoundClip.h"

#include <SDL_mixer.h>

namespace engine {

struct SoundClip::Data {
  std::string name;
  std::vector<int16_t> pcm;
  Mix_Chunk* chunk = nullptr;  // borrows pcm; Mix_FreeChunk leaves the buffer alone

  ~Data() {
    // Halts any channel still playing it before the samples go.
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
};

SoundClip::SoundClip(std::string name, std::vector<int16_t> interleaved) : data_(std::make_shared<Data>()) {
  if (interleaved.size() % 2 != 0) interleaved.pop_back();
  data_->name = std::move(name);
  data_->pcm = std::move(interleaved);
}

const std::string& SoundClip::name() const {
  static const std::string kEmpty;
  return data_ ? data_->name : kEmpty;
}

int64_t SoundClip::frameCount() const { return data_ ? static_cast<int64_t>(data_->pcm.size() / 2) : 0; }

const std::vector<int16_t>& SoundClip::samples() const {
  static const std::vector<int16_t> kNone;
  return data_ ? data_->pcm : kNone;
}

Mix_Chunk* SoundClip::chunk() const {
  if (isEmpty()) return nullptr;
  if (data_->chunk == nullptr && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    auto* bytes = reinterpret_cast<Uint8*>(data_->pcm.data());
    data_->chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(data_->pcm.size() * sizeof(int16_t)));
  }
  return data_->chunk;
}

}  // namespace engine

#pragma once
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

// A sound clip named in content: a file of content/sounds without its extension ("jump").
// Empty for none. The clip itself is loaded through the AudioMixer's sound library.
struct AudioClip {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const AudioClip&) const = default;
};

// Content gives the clip's name or null. When the world has an AudioMixer, a name with no
// sound file is rejected at load.
template <>
struct FieldCodec<AudioClip> {
  static void read(const nlohmann::json& j, AudioClip& v, LoadContext& ctx);
  static nlohmann::json write(const AudioClip& v) { return v.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};

}  // namespace engine

/*
 * Reads a sound name from JSON, with null giving an empty clip, and assigns it only after each
 * check has passed.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

void FieldCodec<AudioClip>::read(const nlohmann::json& j, AudioClip& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) throw FieldError("expected a sound name or null, got " + jsonKind(j));
  std::string name = j.get<std::string>();
  // Any ".." is refused, even inside a name such as "a..b"; an empty name passes and means no
  // clip.
  if (name.find("..") != std::string::npos || (!name.empty() && name.front() == '/'))
    throw FieldError("sound name '" + name + "' must stay inside the sounds folder");
  if (auto* audio = ctx.world().service<AudioMixer>(); audio && !name.empty() && !audio->hasClip(name))
    throw FieldError("no sound '" + name + "' in " + audio->library().directory());
  v.name = std::move(name);
}

}  // namespace engine

#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Plays a clip once on the sound source of the object tagged `soundSourceTag` (buttons,
// events, or the first frame).
class VLRPlaySound : public engine::Component {
 public:
  engine::AudioClip sound;
  bool playOnStart = true;
  std::string soundSourceTag = "Sound";

  void onFirstFrame() override;
  void PlaySound();

  static void describe(engine::TypeInfo<VLRPlaySound>& t);
};

}  // namespace Velorra

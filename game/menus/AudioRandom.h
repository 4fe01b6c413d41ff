#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// Plays one clip of its list, picked at random, on its object's sound source on the first frame.
class AudioRandom : public engine::Component {
 public:
  // Replaced on creation by the object's own source.
  engine::Ref<engine::AudioSource> Adio;
  std::vector<engine::AudioClip> AudioClips;

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(engine::TypeInfo<AudioRandom>& t);
};

#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// Starts its object's sound source after a delay, on the first frame.
class AudioDelay : public engine::Component {
 public:
  float AudioDelayTime = 0.f;

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<AudioDelay>& t);

 private:
  engine::Ref<engine::AudioSource> myAudio;
};

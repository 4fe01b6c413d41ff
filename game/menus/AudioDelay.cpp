/*
 * Fetches the object's AudioSource and hands it the delay, so no timer runs in this component.
 */
#include "game/menus/AudioDelay.h"

#include "engine/core/SceneObject.h"

void AudioDelay::onFirstFrame() {
  myAudio.setLabel("AudioSource of the object");
  myAudio.reset(object().getComponent<engine::AudioSource>());
  myAudio->playDelayed(AudioDelayTime);
}

void AudioDelay::describe(engine::TypeInfo<AudioDelay>& t) {
  t.name("AudioDelay").field("AudioDelayTime", &AudioDelay::AudioDelayTime);
}

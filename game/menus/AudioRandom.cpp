/*
 * Resolves the sound source on creation, so it is set before the first frame draws a clip.
 */
#include "game/menus/AudioRandom.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

void AudioRandom::onCreate() { Adio.reset(object().getComponent<engine::AudioSource>()); }

void AudioRandom::onFirstFrame() {
  // An empty list plays nothing.
  const engine::AudioClip* pick = random().pick(AudioClips);
  if (!pick) return;
  // Overwrites the clip the source held; an empty list leaves that one in place.
  Adio->clip = *pick;
  Adio->play();
}

void AudioRandom::describe(engine::TypeInfo<AudioRandom>& t) {
  t.name("AudioRandom").field("Adio", &AudioRandom::Adio).field("AudioClips", &AudioRandom::AudioClips);
}

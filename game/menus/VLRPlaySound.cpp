/*
 * Forwards a clip to an audio source that is looked up by tag at each play, so no reference is
 * held between calls.
 */
#include "game/menus/VLRPlaySound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRPlaySound::onFirstFrame() {
  if (playOnStart) PlaySound();
}

void VLRPlaySound::PlaySound() {
  // An empty tag or clip ends the call quietly here, ahead of the lookups below that require their
  // targets.
  if (soundSourceTag.empty() || sound.empty()) return;
  world().requireWithTag(soundSourceTag).requireComponent<engine::AudioSource>().playOneShot(sound);
}

void VLRPlaySound::describe(engine::TypeInfo<VLRPlaySound>& t) {
  t.name("VLRPlaySound", "Velorra")
      .field("sound", &VLRPlaySound::sound)
      .field("playOnStart", &VLRPlaySound::playOnStart)
      .field("soundSourceTag", &VLRPlaySound::soundSourceTag)
      .op("PlaySound", &VLRPlaySound::PlaySound);
}

}  // namespace Velorra

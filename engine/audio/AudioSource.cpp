/*
 * Plays a component's own clip and its one-shots through the world's AudioMixer. The component
 * keeps only voice handles, and the mixer decides whether they still play. start() is the shared
 * path of play() and playDelayed(), and onFrame() compares `volume` with the last applied value to
 * carry direct writes over to running sounds. Each path looks the service up again and does
 * nothing audible without it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// std::clamp passes NaN through, so non-finite values are turned into silence first.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

AudioMixer* AudioSource::audio() const { return world().service<AudioMixer>(); }

void AudioSource::onCreate() {
  // Synthesising a clip takes a moment: do it at load, not at the first play.
  if (AudioMixer* a = audio(); a && !clip.empty()) a->clip(clip.name);
}

void AudioSource::onActivate() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDeactivate() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::start(float delay) {
  AudioMixer* a = audio();
  if (!a) return;
  // The old voice stops before the empty check, so play() with a cleared clip still ends the
  // previous sound.
  a->mixer().stop(voice_);
  voice_ = {};
  if (clip.empty()) return;
  PlayParams p;
  p.volume = clampVolume(volume);
  p.loop = loop;
  p.group = group;
  p.pan = std::clamp(panStereo, -1.f, 1.f);
  p.delay = std::max(0.f, delay);
  voice_ = a->mixer().play(a->clip(clip.name), p);
  // Keeps the raw value, not the clamped one: with `volume` at 1.5 a stored 1 would differ in
  // onFrame() and reapply the gains every frame.
  appliedVolume_ = volume;
  playing_ = voice_.isValid();
}

void AudioSource::play() {
  ++playCount_;
  start(0.f);
}

void AudioSource::playDelayed(float seconds) {
  ++playCount_;
  start(std::isfinite(seconds) ? seconds : 0.f);
}

void AudioSource::stop() {
  if (AudioMixer* a = audio()) {
    a->mixer().stop(voice_);
    for (const OneShot& s : oneShots_) a->mixer().stop(s.voice);
  }
  voice_ = {};
  oneShots_.clear();
  playing_ = false;
}

bool AudioSource::isPlaying() const {
  AudioMixer* a = audio();
  return a && a->mixer().isPlaying(voice_);
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
  ++playCount_;
  AudioMixer* a = audio();
  if (!a || oneShot.empty()) return;
  PlayParams p;
  p.volume = clampVolume(volume * volumeScale);
  p.group = group;
  p.pan = std::clamp(panStereo, -1.f, 1.f);
  Voice v = a->mixer().play(a->clip(oneShot.name), p);
  if (!v.isValid()) return;
  // Ended one-shots are dropped when a new one starts, so the list does not grow with every sound
  // played.
  std::erase_if(oneShots_, [a](const OneShot& s) { return !a->mixer().isPlaying(s.voice); });
  oneShots_.push_back({v, volumeScale});
}

void AudioSource::playClipAtPoint(World& world, const AudioClip& clip, const glm::vec3& position, float volume) {
  AudioMixer* a = world.service<AudioMixer>();
  if (!a || clip.empty()) return;
  a->playClipAtPoint(a->clip(clip.name), position, clampVolume(volume));
}

void AudioSource::applyVolume() {
  AudioMixer* a = audio();
  if (!a) return;
  a->mixer().setVolume(voice_, clampVolume(volume));
  // Each one-shot keeps its own scale, so a new source volume does not flatten it: volume 0.5 with
  // scale 0.8 plays at 0.4.
  for (const OneShot& s : oneShots_) a->mixer().setVolume(s.voice, clampVolume(volume * s.scale));
  appliedVolume_ = volume;
}

void AudioSource::onFrame() {
  // Settings screens and toggles write `volume` directly.
  if (volume != appliedVolume_) applyVolume();
  playing_ = isPlaying();
}

void AudioSource::describe(TypeInfo<AudioSource>& t) {
  t.name("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("group", &AudioSource::group)
      .field("panStereo", &AudioSource::panStereo)
      .state("playing", &AudioSource::playing_)
      .op("Play", &AudioSource::play)
      .op("PlayDelayed", &AudioSource::playDelayed)
      .op("Stop", &AudioSource::stop);
}

}  // namespace engine

/*
 * Ties the output device, the mixer and the clip library together as one world service. Each frame
 * lateFrame() refreshes the view centre, which panAt() uses for new point sounds, and then
 * advances the mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

AudioMixer::AudioMixer(World& world, std::string soundsDirectory)
    : world_(world), device_(world.log), mixer_(world.log), library_(std::move(soundsDirectory), world.log) {}

AudioMixer::~AudioMixer() { close(); }

bool AudioMixer::open() {
  const bool opened = device_.open();
  // Clips will be played from now on: synthesise them before they are first needed.
  if (device_.isOpen()) library_.setPrefetch(true);
  return opened;
}

void AudioMixer::close() {
  // Voices are halted while the device is still open.
  mixer_.stopAll();
  device_.close();
}

SoundClip AudioMixer::clip(const std::string& name) {
  if (name.empty()) return {};
  return library_.load(name);
}

float AudioMixer::panAt(const glm::vec3& position) const {
  // Written as a negated test so that a NaN width also gives centre pan.
  if (!(viewHalfWidth > 0.f)) return 0.f;
  // With the centre at 2 and a half width of 8, x = 6 gives 0.5; x = 20 gives 2.25, clamped to 1.
  const float pan = (position.x - viewCenterX_) / viewHalfWidth;
  return std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
}

Voice AudioMixer::playClipAtPoint(const SoundClip& clip, const glm::vec3& position, float volume,
                                  const std::string& group) {
  ++pointPlays_;
  PlayParams p;
  p.volume = std::clamp(volume, 0.f, 1.f);
  p.group = group;
  p.pan = panAt(position);
  return mixer_.play(clip, p);
}

void AudioMixer::setView(float centerX, float halfWidth) {
  viewCenterX_ = centerX;
  viewHalfWidth = halfWidth;
  viewFixed_ = true;
}

void AudioMixer::lateFrame() {
  if (!viewFixed_)
    if (SceneObject* camera = world_.findWithTag("MainCamera")) viewCenterX_ = camera->position().x;
  mixer_.update(world_.time.unscaledDeltaTime);
}

}  // namespace engine

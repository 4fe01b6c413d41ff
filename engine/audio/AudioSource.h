#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

// A sound source on an object: one clip to play, stop and loop, plus one-shot clips on top.
// Holds what is playing; the sound layer turns it into output.
class AudioSource : public Component {
 public:
  // Clip name from content/sounds (without the extension).
  std::string clip;
  float volume = 1.f;
  bool loop = false;
  bool playOnAwake = false;

  void onCreate() override {
    if (playOnAwake) play();
  }
  void play() {
    playing_ = true;
    startTime_ = time().time;
    ++playCount_;
  }
  // Starts after `delay` seconds of game time.
  void playDelayed(float delay) {
    playing_ = true;
    startTime_ = time().time + delay;
    ++playCount_;
  }
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  // Plays `oneShot` once over whatever the source plays.
  void playOneShot(const std::string& oneShot, float scale = 1.f) {
    oneShots_.push_back(oneShot);
    (void)scale;
  }
  int playCount() const { return playCount_; }
  const std::vector<std::string>& oneShots() const { return oneShots_; }

  // Plays `clipName` once at a world position, on an object of its own that goes away after
  // `lifetime` seconds of game time.
  static AudioSource* playClipAtPoint(World& world, const std::string& clipName, const glm::vec3& position,
                                      float volume = 1.f, float lifetime = 2.f) {
    SceneObject* o = world.createObject("One shot audio");
    o->setPosition(position);
    auto* s = o->addComponent<AudioSource>();
    s->clip = clipName;
    s->volume = volume;
    s->play();
    world.destroy(o, lifetime);
    return s;
  }

  static void describe(TypeInfo<AudioSource>& t) {
    t.name("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .state("playing", &AudioSource::playing_)
        .state("playCount", &AudioSource::playCount_);
  }

 private:
  bool playing_ = false;
  double startTime_ = 0.0;
  int playCount_ = 0;
  std::vector<std::string> oneShots_;
};

}  // namespace engine

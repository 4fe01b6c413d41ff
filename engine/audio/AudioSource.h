#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioMixer;
class World;

// A sound source on a scene object: one clip played (looped or not, now or after a delay)
// through a mixer group, plus any number of one-shot clips on top. Volume changes reach
// the sounds already playing. Switching the object off or destroying it stops them; clips
// played at a world position (playClipAtPoint) belong to nobody and play on.
// Without the AudioMixer service (or with no sound device) everything runs silently.
class AudioSource : public Component {
 public:
  AudioClip clip;      // the source's own clip
  float volume = 1.f;  // 0..1
  bool loop = false;
  bool playOnAwake = true;        // play `clip` each time the source becomes active
  std::string group = "effects";  // mixer group: "music", "effects" or one added to the mixer
  float panStereo = 0.f;          // -1 left .. 1 right

  // Plays `clip` from the start (restarts it when already playing).
  void play();
  // Plays `clip` after `seconds` of real time.
  void playDelayed(float seconds);
  // Stops `clip` and the one-shots.
  void stop();
  // True while `clip` plays or waits for its delay.
  bool isPlaying() const;
  // Plays a clip once over whatever plays, at volume × volumeScale.
  void playOneShot(const AudioClip& oneShot, float volumeScale = 1.f);
  // Plays a clip once at a world position, panned by its place in the view.
  static void playClipAtPoint(World& world, const AudioClip& clip, const glm::vec3& position, float volume = 1.f);

  void onCreate() override;
  void onActivate() override;
  void onFrame() override;
  void onDeactivate() override;
  void onDestroy() override;

  static void describe(TypeInfo<AudioSource>& t);

  // How often play, playDelayed or playOneShot was called (dumps and tests; counts also while
  // running silent).
  int playCount() const { return playCount_; }

 private:
  int playCount_ = 0;
  struct OneShot {
    Voice voice;
    float scale = 1.f;
  };
  AudioMixer* audio() const;
  void start(float delay);
  // Moves the playing voices to the current volume.
  void applyVolume();

  Voice voice_;
  std::vector<OneShot> oneShots_;
  float appliedVolume_ = 1.f;
  bool playing_ = false;  // for the state dump
};

}  // namespace engine

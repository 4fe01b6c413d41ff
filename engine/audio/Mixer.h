#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/log/Log.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Handle to one playing (or scheduled) sound. A default handle refers to nothing; handles
// of finished sounds stay harmless: every call on them is a no-op.
struct Voice {
  uint32_t id = 0;
  bool isValid() const { return id != 0; }
  bool operator==(const Voice&) const = default;
};

// How a clip is played.
struct PlayParams {
  float volume = 1.0f;            // linear 0..1
  bool loop = false;              // repeat until stopped
  std::string group = "effects";  // mixer group the voice is routed to
  float pan = 0.0f;               // -1 left .. 1 right
  float delay = 0.0f;             // seconds of real time before it starts, counted by update()
};

// Per-group settings of a snapshot, on top of the group's own volume.
struct SnapshotGroup {
  float offsetDb = 0.0f;   // added to the group's volume
  float lowpassHz = 0.0f;  // cutoff of a low-pass on everything in the group; 0: none
};

// Groups, parameters, snapshots and voices over the SDL mixer's channels.
//
// Groups form a tree under "master"; "music" and "effects" exist from the start. A voice's
// gain is its volume times the gain of its group and every parent; a group at -80 dB or
// below (its volume plus the snapshot's offset) is silent. Parameters are named handles on
// group volumes for settings screens: "MasterVolGroups", "MusicVolGroups", "SfxVolGroups".
// Snapshots "main" (no change) and "pause" (music -10 dB through a low-pass, effects
// silent) exist; transitionTo() blends to another over real time.
//
// Main thread only. Create it after the AudioDevice opens and destroy it before the device
// closes; without an open device every play() returns an invalid Voice.
class Mixer {
 public:
  static constexpr float kSilenceDb = -80.0f;

  // `voiceCount` is the number of mixer channels to use (allocated on first play). Unknown
  // names and failed plays are error lines of `log`, a play with every voice busy a warning.
  explicit Mixer(Log& log, int voiceCount = 32);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Adds a group under `parent` at 0 dB; false (reported) when the name is taken or the
  // parent is unknown.
  bool addGroup(const std::string& name, const std::string& parent = "master");

  // True when the group exists.
  bool hasGroup(const std::string& name) const;

  // Sets a group's own volume in dB; false (reported) for an unknown group.
  bool setGroupVolume(const std::string& group, float db);

  // Silences a group and everything under it without touching its volume (a player's "sound
  // off", kept apart from the volumes a mixer controller writes every frame); false (reported)
  // for an unknown group.
  bool setGroupMuted(const std::string& group, bool muted);
  bool groupMuted(const std::string& group) const;

  // A player's own volume for a group (linear, clamped to 0..1; not finite counts as 1),
  // multiplied on top of the group's volume, so a controller writing volumes every frame
  // never undoes it; false (reported) for an unknown group.
  bool setGroupPlayerGain(const std::string& group, float gain);
  // 1 for an unknown group.
  float groupPlayerGain(const std::string& group) const;

  // A group's own volume in dB; 0 for an unknown group.
  float groupVolume(const std::string& group) const;

  // Linear gain of a group including its parents and the current snapshot blend.
  float groupGain(const std::string& group) const;

  // Low-pass cutoff in Hz applied to a group's voices now; 0 when none.
  float groupLowpass(const std::string& group) const;

  // Names `param` as a handle on the volume of `group`; false (reported) when the
  // parameter exists or the group is unknown.
  bool addParameter(const std::string& param, const std::string& group);

  // Sets the group volume behind a parameter, in dB; false (reported) when unknown.
  bool setFloat(const std::string& param, float db);

  // The group volume behind a parameter in dB; 0 (reported) when unknown.
  float getFloat(const std::string& param) const;

  // Defines or replaces a snapshot; groups it leaves out get no offset and no filter.
  void setSnapshot(const std::string& name, std::map<std::string, SnapshotGroup> groups);

  // Starts blending to snapshot `name` over `seconds` of real time (0: at once);
  // false (reported) when unknown.
  bool transitionTo(const std::string& name, float seconds);

  // The snapshot last transitioned to.
  const std::string& snapshot() const { return target_; }

  // True while a transition is under way.
  bool isTransitioning() const { return blend_ < 1.0f; }

  // Advances transitions and delayed voices; call once per frame with unscaled time.
  void update(float realDeltaSeconds);

  // Starts `clip` now or after params.delay. Invalid Voice when the clip is empty, no
  // device is open, the group is unknown (reported) or every channel is busy (reported).
  Voice play(const SoundClip& clip, const PlayParams& params = {});

  // Stops a voice at once, or cancels it if still waiting.
  void stop(Voice voice);

  // Stops every voice of this mixer.
  void stopAll();

  // True while a voice plays or waits for its delay.
  bool isPlaying(Voice voice) const;

  // Changes a voice's volume (0..1) while it plays.
  void setVolume(Voice voice, float volume);

  // Changes a voice's pan (-1..1) while it plays.
  void setPan(Voice voice, float pan);

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float volumeDb = 0.0f;
    bool muted = false;
    float playerGain = 1.0f;
    float fromOffset = 0.0f, toOffset = 0.0f;  // snapshot blend, dB
    float fromCutoff = 0.0f, toCutoff = 0.0f;  // log2 Hz; kNoFilter when open
  };
  struct Channel;
  struct VoiceSlot {
    uint32_t id = 0;
    SoundClip clip;  // keeps the samples alive while they play
    PlayParams params;
    int group = 0;
    int channel = -1;  // -1 while waiting for its delay
    float delayLeft = 0.0f;
  };

  int findGroup(const std::string& name) const;
  float offsetNow(const Group& g) const;
  float cutoffLog2Now(const Group& g) const;
  bool start(VoiceSlot& slot);
  VoiceSlot* findVoice(Voice voice);
  const VoiceSlot* findVoice(Voice voice) const;
  bool slotPlaying(const VoiceSlot& slot) const;
  void applyGains();
  void reclaim();

  Log& log_;
  int voiceCount_;
  std::vector<Group> groups_;
  std::map<std::string, int> params_;  // parameter -> group index
  std::map<std::string, std::map<std::string, SnapshotGroup>> snapshots_;
  std::string target_ = "main";
  float blend_ = 1.0f;  // 0..1 from the previous state to the target
  float blendSeconds_ = 0.0f;
  std::vector<std::unique_ptr<Channel>> channels_;  // effect state per mixer channel
  std::vector<VoiceSlot> voices_;
  uint32_t nextId_ = 1;
};

}  // namespace engine

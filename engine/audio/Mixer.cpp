/*
 * Plays clips as voices on SDL_mixer channels and shapes each with its group's gain, pan and
 * low-pass filter. play() gives a voice an id and either starts it at once or keeps it with a
 * negative channel until update() has counted its delay down. Volume, mute and snapshot changes
 * end in applyGains(), which writes targets into each channel's atomics; the audio thread reads
 * them in Channel::effect and ramps to them. Delays and snapshot blends advance only in update(),
 * so it must be called regularly.
 */
#include "engine/audio/Mixer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

constexpr float kNoFilter = 14.4f;  // log2 of ~21.6 kHz: the filter is open
constexpr float kSampleRate = 44100.0f;

// Mix_QuerySpec returns how often the device was opened, so 0 means closed.
bool audioOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// 20 dB is a factor of ten: -20 dB gives 0.1 and -6 dB about 0.5. The power never reaches zero, so
// kSilenceDb and below are cut to exactly 0.
float dbToGain(float db) {
  if (db <= Mixer::kSilenceDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

// Cutoffs are kept as log2 so that a blend moves evenly in octaves: 900 Hz becomes about 9.81.
// Zero or less means no filter and maps to the open end.
float cutoffToLog2(float hz) { return hz > 0.0f ? std::min(std::log2(hz), kNoFilter) : kNoFilter; }

// Clamping comes before the cast, since converting an out-of-range float to an integer is
// undefined; loud samples saturate instead.
int16_t toS16(float v) { return static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f)); }

}  // namespace

// Gain, pan and filter of one mixer channel. The main thread writes the targets; the
// audio thread reads them in the channel effect and ramps to them across a block.
struct Mixer::Channel {
  uint32_t voice = 0;  // main thread: the voice playing here
  std::atomic<float> gainLeft{0.0f};
  std::atomic<float> gainRight{0.0f};
  std::atomic<float> cutoffHz{0.0f};
  // Audio thread only once the channel plays.
  float curLeft = 0.0f, curRight = 0.0f;
  float low[4] = {0, 0, 0, 0};  // two one-pole stages per side

  // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1 times the gain, and the
  // centre leaves both full. The three stores are independent, so one block may see a mix of old
  // and new values.
  void setTargets(float gain, float pan, float cutoff) {
    gainLeft.store(gain * std::min(1.0f, 1.0f - pan), std::memory_order_relaxed);
    gainRight.store(gain * std::min(1.0f, 1.0f + pan), std::memory_order_relaxed);
    cutoffHz.store(cutoff, std::memory_order_relaxed);
  }

  static void effect(int, void* stream, int len, void* udata) {
    auto* self = static_cast<Channel*>(udata);
    auto* s = static_cast<int16_t*>(stream);
    // A frame is 4 bytes: two 16-bit samples, left then right.
    const int frames = len / 4;
    if (frames <= 0) return;
    const float targetL = self->gainLeft.load(std::memory_order_relaxed);
    const float targetR = self->gainRight.load(std::memory_order_relaxed);
    const float cutoff = self->cutoffHz.load(std::memory_order_relaxed);
    // One-pole coefficient: 900 Hz at 44100 Hz gives 1 - exp(-0.128), about 0.12, so each stage
    // moves 12% towards its input per sample.
    const float a = cutoff > 0.0f ? 1.0f - std::exp(-2.0f * 3.14159265f * cutoff / kSampleRate) : 1.0f;
    // Spreading the change over the block avoids the click of a sudden gain step.
    const float stepL = (targetL - self->curLeft) / frames;
    const float stepR = (targetR - self->curRight) / frames;
    float gl = self->curLeft, gr = self->curRight;
    float* lp = self->low;
    for (int i = 0; i < frames; ++i) {
      gl += stepL;
      gr += stepR;
      // The filter always runs (a = 1 passes) so switching it on does not click.
      lp[0] += a * (s[2 * i] - lp[0]);
      lp[1] += a * (lp[0] - lp[1]);
      lp[2] += a * (s[2 * i + 1] - lp[2]);
      lp[3] += a * (lp[2] - lp[3]);
      s[2 * i] = toS16(lp[1] * gl);
      s[2 * i + 1] = toS16(lp[3] * gr);
    }
    // Stores the exact target, so rounding in the summed steps does not carry into the next block.
    self->curLeft = targetL;
    self->curRight = targetR;
  }
};

// Positions in groups_ serve as parent links and parameter targets, so the order of these three
// matters: 0 is master, 1 music, 2 effects. Parent -1 marks the root and ends the walks in
// groupGain() and groupLowpass().
Mixer::Mixer(Log& log, int voiceCount) : log_(log), voiceCount_(std::max(1, voiceCount)) {
  groups_.push_back({"master", -1});
  groups_.push_back({"music", 0});
  groups_.push_back({"effects", 0});
  for (Group& g : groups_) g.fromCutoff = g.toCutoff = kNoFilter;
  params_["MasterVolGroups"] = 0;
  params_["MusicVolGroups"] = 1;
  params_["SfxVolGroups"] = 2;
  snapshots_["main"] = {};
  snapshots_["pause"] = {{"music", {-10.0f, 900.0f}}, {"effects", {kSilenceDb, 0.0f}}};
  for (int i = 0; i < voiceCount_; ++i) channels_.push_back(std::make_unique<Channel>());
}

Mixer::~Mixer() {
  // Halting removes the channel effects before their state is freed.
  stopAll();
}

int Mixer::findGroup(const std::string& name) const {
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Mixer::addGroup(const std::string& name, const std::string& parent) {
  if (findGroup(name) >= 0) {
    log_.error("audio: mixer group '" + name + "' already exists");
    return false;
  }
  // The parent must already exist, so links point to earlier groups and cannot form a loop.
  const int p = findGroup(parent);
  if (p < 0) {
    log_.error("audio: cannot add mixer group '" + name + "': no parent group '" + parent + "'");
    return false;
  }
  Group g{name, p};
  g.fromCutoff = g.toCutoff = kNoFilter;
  // A group added mid-snapshot takes the target's settings for it at once.
  const auto& snap = snapshots_[target_];
  if (auto it = snap.find(name); it != snap.end()) {
    g.fromOffset = g.toOffset = it->second.offsetDb;
    g.fromCutoff = g.toCutoff = cutoffToLog2(it->second.lowpassHz);
  }
  groups_.push_back(g);
  return true;
}

bool Mixer::hasGroup(const std::string& name) const { return findGroup(name) >= 0; }

bool Mixer::setGroupVolume(const std::string& group, float db) {
  const int g = findGroup(group);
  if (g < 0) {
    log_.error("audio: unknown mixer group '" + group + "'");
    return false;
  }
  if (!std::isfinite(db)) {
    log_.error("audio: mixer group '" + group + "' volume must be a number of dB");
    return false;
  }
  // The cap of 24 dB is a gain of about 15.8. There is no lower limit because dbToGain() turns
  // very low values into silence.
  groups_[g].volumeDb = std::min(db, 24.0f);
  applyGains();
  return true;
}

bool Mixer::setGroupMuted(const std::string& group, bool muted) {
  const int g = findGroup(group);
  if (g < 0) {
    log_.error("audio: unknown mixer group '" + group + "'");
    return false;
  }
  groups_[g].muted = muted;
  applyGains();
  return true;
}

bool Mixer::groupMuted(const std::string& group) const {
  const int g = findGroup(group);
  return g >= 0 && groups_[g].muted;
}

bool Mixer::setGroupPlayerGain(const std::string& group, float gain) {
  const int g = findGroup(group);
  if (g < 0) {
    log_.error("audio: unknown mixer group '" + group + "'");
    return false;
  }
  groups_[g].playerGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
  applyGains();
  return true;
}

float Mixer::groupPlayerGain(const std::string& group) const {
  const int g = findGroup(group);
  return g < 0 ? 1.0f : groups_[g].playerGain;
}

float Mixer::groupVolume(const std::string& group) const {
  const int g = findGroup(group);
  return g < 0 ? 0.0f : groups_[g].volumeDb;
}

// Linear in dB: from 0 to -10 at blend 0.25 gives -2.5.
float Mixer::offsetNow(const Group& g) const { return g.fromOffset + (g.toOffset - g.fromOffset) * blend_; }

float Mixer::cutoffLog2Now(const Group& g) const { return g.fromCutoff + (g.toCutoff - g.fromCutoff) * blend_; }

// Multiplies gains from the group up to the root, so master at -6 dB and music at -6 dB give about
// 0.25. A mute anywhere on the way silences the result.
float Mixer::groupGain(const std::string& group) const {
  int g = findGroup(group);
  if (g < 0) return 0.0f;
  float gain = 1.0f;
  for (; g >= 0; g = groups_[g].parent) {
    if (groups_[g].muted) return 0.0f;
    gain *= dbToGain(groups_[g].volumeDb + offsetNow(groups_[g])) * groups_[g].playerGain;
  }
  return gain;
}

// Takes the lowest cutoff on the way to the root instead of stacking filters. 0 means no filter;
// the 0.01 margin lets a value that rounding left just under the open end count as open.
float Mixer::groupLowpass(const std::string& group) const {
  int g = findGroup(group);
  if (g < 0) return 0.0f;
  float lowest = kNoFilter;
  for (; g >= 0; g = groups_[g].parent) lowest = std::min(lowest, cutoffLog2Now(groups_[g]));
  return lowest >= kNoFilter - 0.01f ? 0.0f : std::exp2(lowest);
}

bool Mixer::addParameter(const std::string& param, const std::string& group) {
  if (params_.count(param) != 0) {
    log_.error("audio: mixer parameter '" + param + "' already exists");
    return false;
  }
  const int g = findGroup(group);
  if (g < 0) {
    log_.error("audio: mixer parameter '" + param + "' names unknown group '" + group + "'");
    return false;
  }
  params_[param] = g;
  return true;
}

bool Mixer::setFloat(const std::string& param, float db) {
  auto it = params_.find(param);
  if (it == params_.end()) {
    log_.error("audio: unknown mixer parameter '" + param + "'");
    return false;
  }
  return setGroupVolume(groups_[it->second].name, db);
}

float Mixer::getFloat(const std::string& param) const {
  auto it = params_.find(param);
  if (it == params_.end()) {
    log_.error("audio: unknown mixer parameter '" + param + "'");
    return 0.0f;
  }
  return groups_[it->second].volumeDb;
}

// Replaces the stored settings only. Groups hold their own copy of the blend's ends, so an active
// snapshot changes for them at the next transitionTo().
void Mixer::setSnapshot(const std::string& name, std::map<std::string, SnapshotGroup> groups) {
  for (const auto& [group, settings] : groups) {
    if (findGroup(group) < 0) {
      log_.error("audio: snapshot '" + name + "' names unknown group '" + group + "' (kept for when it is added)");
    }
  }
  snapshots_[name] = std::move(groups);
}

bool Mixer::transitionTo(const std::string& name, float seconds) {
  auto it = snapshots_.find(name);
  if (it == snapshots_.end()) {
    log_.error("audio: unknown mixer snapshot '" + name + "'");
    return false;
  }
  for (Group& g : groups_) {
    // Starts from the values heard now, so interrupting a blend does not jump. This must come
    // before blend_ is reset, as both helpers read it. Groups the snapshot does not name return to
    // 0 dB and no filter.
    g.fromOffset = offsetNow(g);
    g.fromCutoff = cutoffLog2Now(g);
    auto s = it->second.find(g.name);
    g.toOffset = s != it->second.end() ? s->second.offsetDb : 0.0f;
    g.toCutoff = s != it->second.end() ? cutoffToLog2(s->second.lowpassHz) : kNoFilter;
  }
  target_ = name;
  blendSeconds_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  // A zero duration jumps straight to 1, which keeps update() from dividing by a zero
  // blendSeconds_.
  blend_ = blendSeconds_ > 0.0f ? 0.0f : 1.0f;
  applyGains();
  return true;
}

void Mixer::update(float realDeltaSeconds) {
  const float dt = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
  bool changed = false;
  if (blend_ < 1.0f) {
    // With a 0.5 s blend, a 0.1 s frame adds 0.2.
    blend_ = std::min(1.0f, blend_ + dt / blendSeconds_);
    changed = true;
  }
  reclaim();
  for (size_t i = 0; i < voices_.size();) {
    VoiceSlot& slot = voices_[i];
    if (slot.channel < 0) {
      slot.delayLeft -= dt;
      // A delayed voice that cannot start is dropped, not retried. After the erase the same index
      // holds the next voice, so `i` stays put.
      if (slot.delayLeft <= 0.0f && !start(slot)) {
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    ++i;
  }
  if (changed) applyGains();
}

Voice Mixer::play(const SoundClip& clip, const PlayParams& params) {
  if (clip.isEmpty() || !audioOpen()) return {};
  const int g = findGroup(params.group);
  if (g < 0) {
    log_.error("audio: cannot play '" + clip.name() + "': unknown mixer group '" + params.group + "'");
    return {};
  }
  reclaim();
  VoiceSlot slot;
  slot.id = nextId_++;
  // Id 0 means no voice, so the counter skips it when it wraps.
  if (nextId_ == 0) nextId_ = 1;
  slot.clip = clip;
  slot.params = params;
  slot.params.volume = std::clamp(std::isfinite(params.volume) ? params.volume : 0.0f, 0.0f, 1.0f);
  slot.params.pan = std::clamp(std::isfinite(params.pan) ? params.pan : 0.0f, -1.0f, 1.0f);
  slot.group = g;
  slot.delayLeft = std::isfinite(params.delay) ? params.delay : 0.0f;
  // A voice that fails at once is never stored, and the caller gets an invalid handle.
  if (slot.delayLeft <= 0.0f && !start(slot)) return {};
  voices_.push_back(std::move(slot));
  return Voice{voices_.back().id};
}

bool Mixer::start(VoiceSlot& slot) {
  Mix_Chunk* chunk = slot.clip.chunk();
  if (chunk == nullptr) return false;
  // Passing -1 only asks for the count. It is raised when too low and never reduced, since
  // shrinking would stop the channels above the new limit.
  if (Mix_AllocateChannels(-1) < voiceCount_) Mix_AllocateChannels(voiceCount_);
  int free = -1;
  for (int ch = 0; ch < voiceCount_ && free < 0; ++ch) {
    if (Mix_Playing(ch) == 0) free = ch;
  }
  if (free < 0) {
    log_.warning("audio: all " + std::to_string(voiceCount_) + " voices busy, '" + slot.clip.name() + "' not played");
    return false;
  }
  Channel& c = *channels_[free];
  // The channel is idle, so the audio thread does not touch its state now. An effect left
  // from a clip that ended within one block goes first, or it would apply twice.
  Mix_UnregisterAllEffects(free);
  const float gain = slot.params.volume * groupGain(groups_[slot.group].name);
  c.setTargets(gain, slot.params.pan, groupLowpass(groups_[slot.group].name));
  // Begins at the target gain, so the attack of the clip is not faded in over the first block.
  c.curLeft = c.gainLeft.load();
  c.curRight = c.gainRight.load();
  // Clears the filter history, or the tail of the channel's previous clip would leak into this
  // one.
  std::fill(std::begin(c.low), std::end(c.low), 0.0f);
  c.voice = slot.id;
  // Muted until the effect is on: a block mixed in between must not pass at full gain.
  Mix_Volume(free, 0);
  if (Mix_PlayChannel(free, chunk, slot.params.loop ? -1 : 0) < 0) {
    log_.error("audio: cannot play '" + slot.clip.name() + "': " + Mix_GetError());
    c.voice = 0;
    Mix_Volume(free, MIX_MAX_VOLUME);
    return false;
  }
  // The audio thread keeps this pointer, so the Channel must stay at its address and outlive the
  // effect.
  Mix_RegisterEffect(free, &Channel::effect, nullptr, &c);
  Mix_Volume(free, MIX_MAX_VOLUME);
  slot.channel = free;
  return true;
}

Mixer::VoiceSlot* Mixer::findVoice(Voice voice) {
  for (VoiceSlot& s : voices_) {
    if (s.id == voice.id && voice.id != 0) return &s;
  }
  return nullptr;
}

const Mixer::VoiceSlot* Mixer::findVoice(Voice voice) const { return const_cast<Mixer*>(this)->findVoice(voice); }

// A channel may have been reused since, so its voice id must still match the slot's. A closed
// device counts as ended.
bool Mixer::slotPlaying(const VoiceSlot& slot) const {
  if (slot.channel < 0) return true;  // waiting for its delay
  if (!audioOpen() || slot.channel >= Mix_AllocateChannels(-1)) return false;
  return channels_[slot.channel]->voice == slot.id && Mix_Playing(slot.channel) != 0;
}

void Mixer::reclaim() {
  std::erase_if(voices_, [this](const VoiceSlot& s) { return !slotPlaying(s); });
}

void Mixer::stop(Voice voice) {
  VoiceSlot* slot = findVoice(voice);
  if (slot == nullptr) return;
  // Halts only a channel this voice still owns; otherwise a newer sound there would be cut.
  if (slot->channel >= 0 && slotPlaying(*slot)) Mix_HaltChannel(slot->channel);
  // Copied out because erase_if shifts the elements `slot` points into.
  const uint32_t id = slot->id;
  std::erase_if(voices_, [id](const VoiceSlot& s) { return s.id == id; });
}

void Mixer::stopAll() {
  for (const VoiceSlot& s : voices_) {
    if (s.channel >= 0 && slotPlaying(s)) Mix_HaltChannel(s.channel);
  }
  voices_.clear();
}

bool Mixer::isPlaying(Voice voice) const {
  const VoiceSlot* slot = findVoice(voice);
  return slot != nullptr && slotPlaying(*slot);
}

void Mixer::setVolume(Voice voice, float volume) {
  if (VoiceSlot* slot = findVoice(voice)) {
    // Stored in the slot as well, so a voice still waiting for its delay starts at the new volume.
    slot->params.volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    applyGains();
  }
}

void Mixer::setPan(Voice voice, float pan) {
  if (VoiceSlot* slot = findVoice(voice)) {
    slot->params.pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    applyGains();
  }
}

void Mixer::applyGains() {
  for (const VoiceSlot& s : voices_) {
    // Waiting voices are skipped, since start() computes their gain afresh; so are slots whose
    // channel now belongs to another voice.
    if (s.channel < 0 || channels_[s.channel]->voice != s.id) continue;
    const std::string& group = groups_[s.group].name;
    channels_[s.channel]->setTargets(s.params.volume * groupGain(group), s.params.pan, groupLowpass(group));
  }
}

}  // namespace engine

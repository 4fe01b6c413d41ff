/*
 * Turns sound names into clips and remembers each result, failures included. Recipes become lazy
 * clips whose maker reads the disk cache or synthesises; audio files are decoded at once to 16-bit
 * stereo. With prefetch on, unprepared clips also go through a mutex-guarded queue to one worker,
 * which calls prepare() on them. The clip map has no lock, so loading and unloading belong on one
 * thread. Makers share only the counters and the log pointer with the library.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/SoundSynth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/io/CacheFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the synthesiser's output changes, so old cached samples are not reused.
constexpr const char* kSynthVersion = "synth-1";
// What a cached sound file holds: 16-bit stereo samples at the mixer's rate.
constexpr std::string_view kCacheTag = "VLRPCM02";

}  // namespace

// The lock covers both the null check and the call, so the destructor cannot detach the log
// between them.
void SoundLibrary::Stats::error(const std::string& text) {
  std::lock_guard<std::mutex> lock(logMutex);
  if (log) log->error(text);
}

SoundLibrary::SoundLibrary(std::string directory, Log& log)
    : directory_(std::move(directory)), log_(log), stats_(std::make_shared<Stats>()) {
  stats_->log = &log_;
}

// Waiting clips are dropped, but a clip already being made is finished before join() returns. The
// log is detached last, so clips that outlive the library can still be made, just without
// reporting.
SoundLibrary::~SoundLibrary() {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    stopping_ = true;
    queue_.clear();
  }
  queueReady_.notify_all();
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(stats_->logMutex);
  stats_->log = nullptr;
}

// Turning prefetch off only stops new clips from being queued; those already in the queue are
// still made.
void SoundLibrary::setPrefetch(bool on) {
  prefetch_ = on;
  if (!on) return;
  for (auto& [name, clip] : clips_)
    if (!clip.isPrepared()) queueForWorker(clip);
}

// Makers hold their own copy of the cache settings, so a change affects only recipes loaded
// afterwards.
void SoundLibrary::setCacheDirectory(std::string folder) { cache_ = CacheFolder(std::move(folder)); }

void SoundLibrary::queueForWorker(const SoundClip& clip) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: clips are made when first played.
  (void)clip;
  return;
#else
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // The thread starts with the first queued clip. It cannot look at the queue until this lock is
    // released, after the push.
    if (!worker_.joinable()) {
      try {
        worker_ = std::thread([this] { workerLoop(); });
      } catch (const std::system_error& e) {
        // Without a worker every clip is still made when it is first played.
        prefetch_ = false;
        log_.info(std::string("audio: no worker thread for sounds (") + e.what() + "); made when played");
        return;
      }
    }
    queue_.push_back(clip);
  }
  queueReady_.notify_one();
#endif
}

void SoundLibrary::workerLoop() {
  for (;;) {
    SoundClip clip;
    {
      std::unique_lock<std::mutex> lock(queueMutex_);
      // The predicate covers spurious wakeups and clips queued before the wait began.
      queueReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      clip = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs without the lock, so a long synthesis does not hold up load(). The local clip shares
    // its data with the map's copy, which therefore becomes prepared too.
    clip.prepare();
  }
}

SoundClip SoundLibrary::load(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  SoundClip clip = loadUncached(name);
  // A failed load is stored as an empty clip, so later requests neither search nor report again
  // until unload() or clear(). An empty clip counts as prepared and is never queued.
  clips_[name] = clip;
  if (prefetch_ && !clip.isPrepared()) queueForWorker(clip);
  return clip;
}

bool SoundLibrary::hasSound(const std::string& name) const {
  if (name.empty()) return false;
  const fs::path base = fs::path(directory_) / name;
  // Passing an error code makes a failed file check read as "not there" instead of throwing.
  std::error_code ec;
  if (base.has_extension()) return fs::is_regular_file(base, ec);
  for (const char* ext : {".sfx", ".wav", ".ogg"}) {
    fs::path path = base;
    path += ext;
    if (fs::is_regular_file(path, ec)) return true;
  }
  return false;
}

bool SoundLibrary::isLoaded(const std::string& name) const { return clips_.count(name) != 0; }

void SoundLibrary::unload(const std::string& name) { clips_.erase(name); }

void SoundLibrary::clear() { clips_.clear(); }

SoundClip SoundLibrary::loadUncached(const std::string& name) {
  const fs::path base = fs::path(directory_) / name;
  std::error_code ec;
  // Anything after the last dot counts as an extension: "step.v2" is looked up as that exact file,
  // and "step.v2.sfx" is not tried.
  if (base.has_extension()) {
    if (!fs::is_regular_file(base, ec)) {
      log_.error("audio: missing sound '" + name + "': no file " + base.string());
      return {};
    }
    if (base.extension() == ".sfx") return loadRecipe(base.string(), name);
    return loadAudioFile(base.string(), name);
  }
  for (const char* ext : {".sfx", ".wav", ".ogg"}) {
    fs::path path = base;
    // Appends to the file name without a separator, so "step" becomes "step.sfx". The first
    // existing file wins, even if it then fails to load.
    path += ext;
    if (!fs::is_regular_file(path, ec)) continue;
    if (std::strcmp(ext, ".sfx") == 0) return loadRecipe(path.string(), name);
    return loadAudioFile(path.string(), name);
  }
  log_.error("audio: missing sound '" + name + "': no " + name + ".sfx, .wav or .ogg in " + directory_);
  return {};
}

SoundClip SoundLibrary::loadRecipe(const std::string& path, const std::string& name) {
  auto recipe = std::make_shared<SoundRecipe>();
  RecipeError error;
  std::string text;
  if (!SoundRecipeParser::parseFile(path, *recipe, error, &text)) {
    log_.error("audio: " + error.message());
    return {};
  }
  const int64_t frames = SoundSynth::frameCount(*recipe);
  // Keyed by the very text that was parsed: one read of the file.
  std::string cacheName;
  // The key covers the version and the text, so editing a recipe or bumping the version selects
  // another cache file.
  if (cache_.isEnabled()) cacheName = CacheFolder::key({kSynthVersion, text}, ".pcm");
  // A clip that cannot be made stays silent: it is cached like any other, so it is reported once.
  auto make = [recipe, path, cache = cache_, cacheName, frames, stats = stats_]() -> std::vector<int16_t> {
    // Two channels of two bytes each: 44100 frames take 176400 bytes.
    const std::size_t bytes = static_cast<std::size_t>(frames) * 2 * sizeof(int16_t);
    if (!cacheName.empty()) {
      CacheFolder::Payload cached;
      // An entry of any other size counts as a miss, and the sound is synthesised again.
      if (cache.read(cacheName, kCacheTag, bytes, &cached) && cached.size() == bytes) {
        ++stats->cacheReads;
        std::vector<int16_t> pcm(static_cast<std::size_t>(frames) * 2);
        std::memcpy(pcm.data(), cached.data(), bytes);
        return pcm;
      }
    }
    try {
      std::vector<int16_t> pcm = SoundSynth::render(*recipe);
      ++stats->synthesised;
      if (!cacheName.empty()) cache.write(cacheName, kCacheTag, pcm.data(), pcm.size() * sizeof(int16_t));
      return pcm;
    } catch (const std::exception& e) {
      stats->error("audio: " + path + ": cannot render the recipe: " + e.what());
      // The empty result differs from the promised length, so the clip turns silent but keeps its
      // frame count. Returning normally also marks it as made, so the render is not retried.
      return {};
    }
  };
  return SoundClip(name, frames, std::move(make));
}

// Returns samples in the clip format whether or not a device is open. Without one only WAV can be
// decoded, so an .ogg file is reported and comes back empty.
SoundClip SoundLibrary::loadAudioFile(const std::string& path, const std::string& name) {
  std::vector<int16_t> pcm;
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    // The open device is 44100 Hz S16 stereo, so the decoded chunk is already our format.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
      log_.error("audio: cannot load " + path + ": " + Mix_GetError());
      return {};
    }
    // The chunk length is in bytes, so 176400 bytes give 88200 values. They are copied because the
    // chunk is freed right after.
    pcm.resize(chunk->alen / sizeof(int16_t));
    std::memcpy(pcm.data(), chunk->abuf, pcm.size() * sizeof(int16_t));
    Mix_FreeChunk(chunk);
    return SoundClip(name, std::move(pcm));
  }
  // No mixer: decode WAV with SDL alone so the clip still has its samples and length.
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
    log_.error("audio: cannot load " + path + ": " + SDL_GetError());
    return {};
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, SoundClip::kSampleRate) < 0) {
    log_.error("audio: cannot convert " + path + ": " + SDL_GetError());
    SDL_FreeWAV(buffer);
    return {};
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate result. For
  // example, 16-bit mono at 22050 Hz grows about fourfold, doubling once for stereo and once for
  // the rate.
  std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
    log_.error("audio: cannot convert " + path + ": " + SDL_GetError());
    return {};
  }
  // The converted length is only set when a conversion ran; a file already in the target format
  // keeps its original length.
  const size_t bytes = cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : length;
  pcm.resize(bytes / sizeof(int16_t));
  std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
  return SoundClip(name, std::move(pcm));
}

}  // namespace engine

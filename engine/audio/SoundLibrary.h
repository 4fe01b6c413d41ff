#pragma once

#include "engine/audio/SoundClip.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/io/CacheFolder.h"
#include "engine/log/Log.h"

namespace engine {

// Loads clips by name from one folder and keeps them. A name without an extension looks for
// <name>.sfx (a synth recipe), then <name>.wav, then <name>.ogg; a name with one loads that
// file. A clip that is missing or broken is reported once and comes back empty (silent), so
// callers never need to check.
//
// A recipe is parsed at load (its length is known then) and synthesised only when its samples
// are first needed, which a silent run never does. With prefetch on (a sound device is open)
// a worker thread synthesises each loaded recipe in the background. With a cache folder the
// samples are kept on disk under a key of the recipe's text, so the next start reads them.
class SoundLibrary {
 public:
  // `directory` holds the sound files; load errors are error lines of `log`.
  SoundLibrary(std::string directory, Log& log);

  // The clip called `name`, loaded on first request.
  SoundClip load(const std::string& name);

  // True when a file for `name` exists (without loading it): content checks.
  bool hasSound(const std::string& name) const;

  // True when `name` has been requested before (loaded or failed).
  bool isLoaded(const std::string& name) const;

  // Forgets one clip; voices playing it keep their samples until they end.
  void unload(const std::string& name);

  // Forgets every clip.
  void clear();

  // The folder clips are loaded from.
  const std::string& directory() const { return directory_; }

  // Synthesise loaded recipes on a worker thread from now on (those already loaded too).
  void setPrefetch(bool on);
  // Keeps synthesised samples in `folder` (created when needed); empty: no disk cache.
  void setCacheDirectory(std::string folder);

  // Recipes synthesised and recipes read back from the disk cache so far, by every clip of
  // this library (also on the worker thread).
  int synthesisedCount() const { return stats_->synthesised.load(); }
  int cacheReadCount() const { return stats_->cacheReads.load(); }

  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

 private:
  SoundClip loadUncached(const std::string& name);
  SoundClip loadRecipe(const std::string& path, const std::string& name);
  SoundClip loadAudioFile(const std::string& path, const std::string& name);

  void queueForWorker(const SoundClip& clip);
  void workerLoop();

  // Shared with the makers of lazy clips, which may outlive the library: the log is reached
  // only while the library lives.
  struct Stats {
    std::atomic<int> synthesised{0};
    std::atomic<int> cacheReads{0};
    std::mutex logMutex;
    Log* log = nullptr;
    void error(const std::string& text);
  };

  std::string directory_;
  CacheFolder cache_;
  Log& log_;
  std::shared_ptr<Stats> stats_;
  std::map<std::string, SoundClip> clips_;

  bool prefetch_ = false;
  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::deque<SoundClip> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

class StoreLock;

// Flat key/value store of 32-bit ints and floats that the game keeps between launches.
// Changes live in memory and reach the disk through tick() (at most about once a second)
// and flush(); every write replaces the file atomically, so a crash leaves the old or the
// new file, never a torn one, and then replaces the last good copy beside it the same way.
// Both carry a checksum: a damaged file is kept aside and the newest good copy loads instead.
// One process at a time owns a store folder.
class PreferenceStore {
 public:
  enum class ValueType { Int, Float };
  // One stored value; the field that does not match `type` is zero.
  struct Entry {
    std::string key;
    ValueType type;
    int32_t intValue;
    float floatValue;
  };
  // Memory-only until open(). Problems (broken file, I/O failure) are error lines of `log`,
  // notes (stale file removed) info lines.
  explicit PreferenceStore(Log& log);
  // Flushes when open and dirty, then releases the folder's lock.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Binds the store to `folder` (created when missing), takes the folder's lock and loads the
  // file. Values set before open() win over loaded ones. Returns false with *error set when the
  // folder cannot be made or read, when another process holds it, or when the store is already
  // open; the store then stays memory-only. `error` may be null.
  bool open(const std::string& folder, std::string* error);
  // As open(), but a folder that cannot be used now (cannot be made, locked or read) leaves the
  // store memory-only with saveProblem() saying why (an error line), and tick() tries again every
  // few seconds (an empty folder, when there is no home folder, is not tried again). False only
  // when another running copy holds the folder or the store is open.
  bool openOrKeepTrying(const std::string& folder, std::string* error);
  // Why changes are not reaching the disk (the folder cannot be opened, or the last write
  // failed); empty while saving works or when the store was never meant to be on disk.
  std::string saveProblem() const;
  // Flushes, releases the lock and goes back to memory-only (values stay). Returns the flush result.
  bool close();
  // True between a successful open() and close()/destruction.
  bool isOpen() const;
  // The folder given to open(); empty while memory-only.
  const std::string& folder() const;
  // Path of the store file inside the folder; empty while memory-only.
  std::string filePath() const;

  // The int stored under `key`, or `defaultValue` when missing or stored as a float.
  int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
  // The float stored under `key`, or `defaultValue` when missing or stored as an int.
  float getFloat(const std::string& key, float defaultValue = 0.f) const;
  // Stores an int; an equal int already stored is no change. Keys must be valid UTF-8.
  void setInt(const std::string& key, int32_t v);
  // Stores a finite float; a bit-equal float already stored is no change. NaN and infinities
  // are refused with a reported error (the file format cannot hold them).
  void setFloat(const std::string& key, float v);
  bool hasKey(const std::string& key) const;
  // Removes `key` when present (a missing key is no change).
  void deleteKey(const std::string& key);
  // Removes every key (an empty store is no change).
  void deleteAll();
  // How many times deleteAll() has run: holders of copies of stored values compare it to learn
  // of a reset.
  uint64_t resetCount() const { return resetCount_; }

  // Call every frame with real seconds since start-up: writes when dirty and at least one second
  // has passed since the previous write or write attempt; tries a folder openOrKeepTrying()
  // could not open again every few seconds.
  void tick(double realSeconds);
  // Writes now when open and dirty (scene load, exit). Returns false on an I/O error, which is
  // reported; the values stay dirty and the next tick() retries.
  bool flush();
  // True when memory holds changes the file does not.
  bool isDirty() const;
  // All values sorted by key (byte order), for state dumps.
  std::vector<Entry> entries() const;
  // Number of store files written since construction.
  uint64_t diskWrites() const;

  // Name of the store file inside the folder.
  static const char* fileName();
  // Name of the last good copy beside it, written after each successful write of the store.
  static const char* lastGoodFileName();
  // $XDG_DATA_HOME/<appId> when that variable holds an absolute path, else ~/.local/share/<appId>;
  // empty when no home folder can be found.
  static std::string defaultFolder(const std::string& appId);

 private:
  uint64_t resetCount_ = 0;
  struct Value {
    ValueType type;
    int32_t intValue;
    float floatValue;
    bool operator==(const Value& other) const;
  };

  void store(const std::string& key, const Value& value);
  bool openFolder(const std::string& folder, std::string* error, bool* heldElsewhere);
  bool load(std::string* error);
  // Adds loaded entries under the values set in memory before open(), which are newer.
  void merge(std::vector<Entry> loaded);
  bool write(bool reportRepeats);
  void retryOpen();

  std::map<std::string, Value, std::less<>> values_;
  std::string folder_;
  Log& log_;
  std::unique_ptr<StoreLock> lock_;
  bool dirty_ = false;
  uint64_t diskWrites_ = 0;
  double lastTickTime_ = 0.0;
  double lastWriteTime_ = 0.0;
  bool hasAttemptedWrite_ = false;
  std::string lastWriteError_;
  // While memory-only after openOrKeepTrying(): the folder to try again, and why it failed.
  std::string retryFolder_;
  std::string openProblem_;
  double lastOpenAttempt_ = 0.0;
  // Deletions made before open(), so that keys removed in memory do not come back from the file.
  std::set<std::string, std::less<>> deletedBeforeOpen_;
  bool clearedBeforeOpen_ = false;
};

}  // namespace engine

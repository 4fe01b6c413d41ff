#pragma once

#include <string>

namespace engine {

// Exclusive, non-blocking ownership of a store folder across processes: an flock on a lock
// file in the folder that also records the owner's pid. The kernel drops the lock when the
// owner exits, even when it is killed, so a crash never leaves the folder locked.
class StoreLock {
 public:
  StoreLock() = default;
  // Releases the lock when held.
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Takes the lock on folder/fileName(). Returns false with *error set when the lock file cannot
  // be opened or another process (or another store in this one) holds it; the message names
  // the folder and the holder's pid when known. *heldElsewhere (when given) tells the two apart.
  bool acquire(const std::string& folder, std::string* error, bool* heldElsewhere = nullptr);
  // Gives the lock up; the lock file stays (removing it would let two openers lock two files).
  void release();
  bool isHeld() const;

  // Name of the lock file inside the folder.
  static const char* fileName();

 private:
  int fd_ = -1;
};

}  // namespace engine

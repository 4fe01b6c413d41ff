#include "engine/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The pid written by the holder, or 0 when the file holds none (it may be writing it just now).
long readHolderPid(int fd) {
  char buffer[32] = {};
  ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(buffer, &end, 10);
  return end != buffer && pid > 0 ? pid : 0;
}

}  // namespace

StoreLock::~StoreLock() { release(); }

const char* StoreLock::fileName() { return "prefs.lock"; }

bool StoreLock::acquire(const std::string& folder, std::string* error, bool* heldElsewhere) {
  release();
  if (heldElsewhere) *heldElsewhere = false;
  const std::string path = folder + "/" + fileName();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    int lockErrno = errno;
    if (lockErrno == EWOULDBLOCK) {
      if (heldElsewhere) *heldElsewhere = true;
      long pid = readHolderPid(fd);
      *error = "the stored preferences in " + folder + " are in use by another running copy of the game (" +
               (pid > 0 ? "pid " + std::to_string(pid) : std::string("pid unknown")) + ")";
    } else {
      *error = "cannot lock " + path + ": " + std::strerror(lockErrno);
    }
    ::close(fd);
    return false;
  }
  std::string pid = std::to_string(long(::getpid())) + "\n";
  // The pid is only a hint for the refusal message: failing to write it does not undo the lock.
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;
  }
  fd_ = fd;
  return true;
}

void StoreLock::release() {
  if (fd_ < 0) return;
  // Clear the pid first so that nobody is named as holder after we are gone.
  bool cleared = ::ftruncate(fd_, 0) == 0;
  (void)cleared;  // harmless when it fails: the next holder rewrites the pid
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool StoreLock::isHeld() const { return fd_ >= 0; }

}  // namespace engine

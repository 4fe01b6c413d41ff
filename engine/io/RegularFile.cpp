/*
 * Opens a path, checks through the open descriptor what it is and how large, then copies it into
 * the caller's string in chunks of up to 16 KiB. Testing the descriptor rather than the path means
 * the file checked is the file read, even if the path is replaced meanwhile. Once the open has
 * succeeded, each way out closes the descriptor.
 */
#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

RegularFile::Result fail(RegularFile::Result result, std::string* error, const std::string& message) {
  if (error) *error = message;
  return result;
}

}  // namespace

const char* RegularFile::kindOf(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

RegularFile::Result RegularFile::read(const std::string& path, std::size_t maxBytes, std::string* text,
                                      std::string* error) {
  text->clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there. *error
    // stays untouched.
    if (errno == ENOENT || errno == ENOTDIR) return Result::Missing;
    return fail(Result::Failed, error, std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close() may overwrite errno, so the code is saved for the message first.
    int code = errno;
    ::close(fd);
    return fail(Result::Failed, error, std::string("cannot be read: ") + std::strerror(code));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(Result::Refused, error, std::string("not a regular file but ") + kindOf(info.st_mode));
  }
  auto tooLarge = [&] { return "larger than the " + std::to_string(maxBytes) + " bytes such a file may have"; };
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return fail(Result::Refused, error, tooLarge());
  }
  text->reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  // The file may grow while it is read: never take more than the limit.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal arrived before any data did; nothing is lost by reading again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int code = errno;
      ::close(fd);
      text->clear();
      return fail(Result::Failed, error, std::string("cannot be read: ") + std::strerror(code));
    }
    if (n == 0) break;
    // With a limit of 100 and 90 bytes held, a chunk of 10 is taken, while one of 11 refuses the
    // file and empties *text, so no partial content gets out.
    if (text->size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      text->clear();
      return fail(Result::Refused, error, tooLarge());
    }
    text->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Result::Read;
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads a whole file that may be anything a person or a fault put at its path: only a regular
// file is read (a FIFO would block forever, a device such as /dev/zero never ends), and only up
// to a size limit, so a bad file costs an error and never a hang or unbounded memory.
class RegularFile {
 public:
  enum class Result {
    Read,     // *text holds the whole file
    Missing,  // nothing at the path (or a folder on the way is missing)
    Refused,  // not a regular file, or larger than the limit: *error says which
    Failed,   // it could not be opened or read (permissions, I/O): *error says why
  };

  // Reads `path` into *text (cleared first). Never blocks on a FIFO or device. *error (may be
  // null) is a clause to follow the file's name: "not a regular file but a FIFO", "larger than
  // the 1024 bytes such a file may have", "cannot be opened: Permission denied".
  static Result read(const std::string& path, std::size_t maxBytes, std::string* text, std::string* error);
  // What a file of `mode` (st_mode bits) that is not regular is: "a folder", "a FIFO", "a device", ...
  static const char* kindOf(unsigned mode);
};

}  // namespace engine

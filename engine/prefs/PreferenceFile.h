#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// The store file on disk: its JSON text and the file operations that keep it whole.
// Text looks like {"format": 1, "values": {"Money": {"type": "float", "value": 12.5}},
// "checksum": "crc32:1a2b3c4d"}; floats are written with the shortest digits that read back to
// the same bits. The checksum covers the entries (keys, types, values), not the spacing, so a
// bit flip that still parses is found; a file without one (older builds) loads as it is.
class PreferenceFile {
 public:
  // Refused: not a regular file or larger than maxFileBytes (the file is no store: keep it aside).
  // Failed: it could not be read (permissions, I/O), so nothing is known about it.
  enum class ReadResult { Missing, Read, Refused, Failed };

  // What a file that parses holds.
  struct Contents {
    // The entries that fit, sorted by key.
    std::vector<PreferenceStore::Entry> entries;
    // One line for each entry that did not fit (wrong type, out of range), which was left out.
    std::vector<std::string> dropped;
    bool hasChecksum = false;
    bool checksumMatches = false;
    // Every entry fit and the checksum, when there is one, matches them.
    bool intact() const;
  };

  // Version written into "format"; decode() refuses any other.
  static constexpr int formatVersion = 1;
  // Larger files are not read; the store refuses to write one (far beyond any game's needs).
  static constexpr std::size_t maxFileBytes = 16u << 20;

  // File text for `entries` (expected sorted and unique by key, floats finite, keys valid UTF-8).
  static std::string encode(const std::vector<PreferenceStore::Entry>& entries);
  // The checksum encode() writes for `entries`.
  static uint32_t checksumOf(const std::vector<PreferenceStore::Entry>& entries);
  // Parses file text into *contents. Returns false with *error saying what does not fit when
  // the file as a whole is no store (bad JSON with its position, wrong format, no "values");
  // an entry that does not fit is one line of contents->dropped naming its key and field.
  static bool decode(const std::string& text, Contents* contents, std::string* error);

  // Reads the whole file at `path` (a regular file of at most maxFileBytes), never blocking;
  // *error says why for Refused and Failed, as a clause after the file's name.
  static ReadResult read(const std::string& path, std::string* text, std::string* error);
  // Replaces folder/name with `text`: writes folder/name.tmp, fsyncs it, renames it over the
  // old file and fsyncs the folder. On failure the old file is untouched and *error is set.
  static bool writeAtomically(const std::string& folder, const std::string& name, const std::string& text,
                              std::string* error);
  // Renames `path` to `path`.broken-YYYYMMDD-HHMMSS (local time), adding -2, -3, ... when that
  // name is taken, so no earlier file is replaced. Sets *newPath, or *error on failure.
  static bool moveAside(const std::string& path, std::string* newPath, std::string* error);
  // Name of the temporary file writeAtomically() uses for `name`.
  static std::string temporaryName(const std::string& name);

  // True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
  static bool isValidUtf8(const std::string& text);
};

}  // namespace engine

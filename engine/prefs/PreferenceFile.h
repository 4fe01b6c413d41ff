#pragma once

#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// The store file on disk: its JSON text and the file operations that keep it whole.
// Text looks like {"format": 1, "values": {"Money": {"type": "float", "value": 12.5}}};
// floats are written with the shortest digits that read back to the same bits.
class PreferenceFile {
 public:
  enum class ReadResult { Missing, Read, Failed };

  // Version written into "format"; decode() refuses any other.
  static constexpr int formatVersion = 1;

  // File text for `entries` (expected sorted and unique by key, floats finite, keys valid UTF-8).
  static std::string encode(const std::vector<PreferenceStore::Entry>& entries);
  // Parses file text into `entries` (sorted by key). Returns false with *error saying what does
  // not fit: the parse position for bad JSON, or the field and key at fault.
  static bool decode(const std::string& text, std::vector<PreferenceStore::Entry>* entries, std::string* error);

  // Reads the whole file at `path`; Missing when it does not exist, Failed with *error otherwise.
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

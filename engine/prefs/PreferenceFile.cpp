/*
 * Turns preference entries into checksummed JSON text and back, and moves that text to and from
 * disk. Encoding and checking share one canonical text, built from the entries themselves:
 * encode() appends its CRC, and decode() rebuilds it from what it parsed and compares. A bad entry
 * costs only itself, while a bad frame around the entries fails the whole file. Writing goes
 * through a temporary file in the same folder and a rename, so the order of write, sync, close and
 * rename matters. The functions keep no state between calls.
 */
#include "engine/prefs/PreferenceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>

#include <zlib.h>
#include <nlohmann/json.hpp>

#include "engine/io/RegularFile.h"
#include "engine/prefs/BrowserStorage.h"

namespace engine {

namespace {

// Single-precision numbers so that floats are printed with the shortest round-trip digits and
// parsed with strtof: going through double could round a second time.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Reads errno at the moment of the call, so build the message before any cleanup such as close or
// unlink can change it.
std::string errnoText() { return std::strerror(errno); }

// nlohmann's messages start with "[json.exception.parse_error.101] "; the id means nothing to a player.
std::string jsonMessage(const std::exception& e) {
  std::string message = e.what();
  if (!message.empty() && message[0] == '[') {
    size_t close = message.find("] ");
    if (close != std::string::npos) message.erase(0, close + 2);
  }
  return message;
}

// Dumping the key as JSON adds the quotes and escapes. dump() throws on text that is not valid
// UTF-8, hence the requirement on keys passed to encode().
std::string quoted(const std::string& key) { return FloatJson(key).dump(); }

// A value as it reads in an error line: numbers and short texts as written, anything nested by
// its kind (a deeply nested value would otherwise be printed whole).
std::string shortForm(const FloatJson& item) {
  if (item.is_number() || item.is_boolean() || item.is_null()) return item.dump();
  // The limit counts the bytes of the text without its quotes; a longer one is reported just as "a
  // string".
  if (item.is_string() && item.get_ref<const std::string&>().size() <= 40) return item.dump();
  const std::string kind = item.type_name();
  return (kind == "array" || kind == "object" ? "an " : "a ") + kind;
}

constexpr const char* checksumPrefix = "crc32:";

std::string hex8(uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string out(8, '0');
  // Fills from the last digit backwards, four bits at a time, and keeps leading zeros: 0x2f
  // becomes "0000002f". The fixed width matters because decode() compares the checksum as text.
  for (int i = 7; i >= 0; --i, value >>= 4) out[size_t(i)] = digits[value & 15];
  return out;
}

// The text the checksum covers: the entries as the format without a checksum writes them, so
// spacing does not matter but every key and value does.
std::string valuesText(const std::vector<PreferenceStore::Entry>& entries) {
  // Written by hand so that each key sits on one readable line.
  std::string text = "{\n  \"format\": " + std::to_string(PreferenceFile::formatVersion) + ",\n  \"values\": {";
  // Still true after the loop when there are no entries, which closes the object on the same line
  // as "values": {}.
  bool first = true;
  for (const PreferenceStore::Entry& entry : entries) {
    text += first ? "\n    " : ",\n    ";
    first = false;
    text += quoted(entry.key);
    if (entry.type == PreferenceStore::ValueType::Int) {
      text += ": {\"type\": \"int\", \"value\": " + std::to_string(entry.intValue) + "}";
    } else {
      // A whole float keeps its fraction (12 is written as 12.0). A value that is not finite would
      // be dumped as null, which decodeValue() refuses.
      text += ": {\"type\": \"float\", \"value\": " + FloatJson(entry.floatValue).dump() + "}";
    }
  }
  // Closes only "values". The outer object stays open so that encode() can add the checksum as its
  // last member.
  text += first ? "}" : "\n  }";
  return text;
}

// Checks one member of "values" and fills *entry. On failure *error holds one line naming the key,
// and *entry may be partly filled, so the caller must discard it.
bool decodeValue(const std::string& key, const FloatJson& item, PreferenceStore::Entry* entry, std::string* error) {
  const std::string where = "value " + quoted(key) + ": ";
  if (!item.is_object()) {
    *error = where + "expected an object with \"type\" and \"value\", found " + item.type_name();
    return false;
  }
  auto type = item.find("type");
  if (type == item.end() || !type->is_string() || (*type != "int" && *type != "float")) {
    *error = where + "\"type\" must be \"int\" or \"float\"";
    return false;
  }
  auto value = item.find("value");
  if (value == item.end()) {
    *error = where + "\"value\" is missing";
    return false;
  }
  entry->key = key;
  // Both numbers are reset, so the one that does not belong to the type is zero.
  entry->intValue = 0;
  entry->floatValue = 0.f;
  if (*type == "int") {
    entry->type = PreferenceStore::ValueType::Int;
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed.
    // Unsigned must be tested first, because is_number_integer() is true for both. For example,
    // 3000000000 lands here and is refused, since it exceeds 2147483647.
    if (value->is_number_unsigned()) {
      uint64_t u = value->get<uint64_t>();
      if (u > uint64_t(std::numeric_limits<int32_t>::max())) {
        *error = where + "int " + value->dump() + " is outside the 32-bit range";
        return false;
      }
      entry->intValue = int32_t(u);
    } else if (value->is_number_integer()) {
      int64_t i = value->get<int64_t>();
      if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
        *error = where + "int " + value->dump() + " is outside the 32-bit range";
        return false;
      }
      entry->intValue = int32_t(i);
    } else {
      *error = where + "expected a whole number for an int, found " + shortForm(*value);
      return false;
    }
  } else {
    entry->type = PreferenceStore::ValueType::Float;
    if (value->is_number_float()) {
      entry->floatValue = value->get<float>();
      if (!std::isfinite(entry->floatValue)) {
        *error = where + "float " + value->dump() + " is not a finite number";
        return false;
      }
    } else if (value->is_number_unsigned()) {
      // A whole number is accepted for a float, so 12 reads as 12.0. Beyond 24 bits it is rounded
      // to a nearby float: 16777217 becomes 16777216.
      entry->floatValue = float(value->get<uint64_t>());
    } else if (value->is_number_integer()) {
      entry->floatValue = float(value->get<int64_t>());
    } else {
      *error = where + "expected a number for a float, found " + shortForm(*value);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string PreferenceFile::encode(const std::vector<PreferenceStore::Entry>& entries) {
  return valuesText(entries) + ",\n  \"checksum\": \"" + checksumPrefix + hex8(checksumOf(entries)) + "\"\n}\n";
}

uint32_t PreferenceFile::checksumOf(const std::vector<PreferenceStore::Entry>& entries) {
  const std::string text = valuesText(entries);
  // With a null buffer, crc32 returns the starting value that the running checksum needs.
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most a uInt at a time.
  for (size_t done = 0; done < text.size();) {
    // A chunk is at most 1 GiB, which fits zlib's 32-bit length; the CRC carries over from chunk
    // to chunk, so the split does not change the result.
    const uInt chunk = uInt(std::min<size_t>(text.size() - done, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data() + done), chunk);
    done += chunk;
  }
  return uint32_t(crc);
}

bool PreferenceFile::Contents::intact() const { return dropped.empty() && (!hasChecksum || checksumMatches); }

bool PreferenceFile::decode(const std::string& text, Contents* contents, std::string* error) {
  *contents = Contents{};
  FloatJson root;
  try {
    root = FloatJson::parse(text);
  } catch (const FloatJson::exception& e) {
    *error = jsonMessage(e);
    return false;
  }
  if (!root.is_object()) {
    *error = std::string("expected an object at the top, found ") + root.type_name();
    return false;
  }
  auto format = root.find("format");
  if (format == root.end()) {
    *error = "\"format\" is missing";
    return false;
  }
  // The number must be written as an integer: 1 passes, while 1.0 or "1" is refused.
  if (!format->is_number_integer() || *format != formatVersion) {
    *error = "format " + shortForm(*format) + " is not supported (this build reads format " +
             std::to_string(formatVersion) + ")";
    return false;
  }
  auto values = root.find("values");
  if (values == root.end() || !values->is_object()) {
    *error = "\"values\" must be an object";
    return false;
  }
  // One entry that does not fit is dropped alone; the others still load.
  contents->entries.reserve(values->size());
  // The object is a std::map, so entries come out sorted by key. The checksum below relies on that
  // order matching the one encode() was given.
  for (auto it = values->begin(); it != values->end(); ++it) {
    PreferenceStore::Entry entry;
    std::string problem;
    if (decodeValue(it.key(), it.value(), &entry, &problem)) {
      contents->entries.push_back(std::move(entry));
    } else {
      contents->dropped.push_back(std::move(problem));
    }
  }
  // A file written before checksums has none and loads as it is.
  auto checksum = root.find("checksum");
  if (checksum != root.end()) {
    contents->hasChecksum = true;
    // Recomputed from the decoded entries, not from the raw text, so a dropped entry is absent
    // here and normally makes the checksum fail as well.
    const std::string expected = checksumPrefix + hex8(checksumOf(contents->entries));
    contents->checksumMatches = checksum->is_string() && *checksum == expected;
  }
  return true;
}

PreferenceFile::ReadResult PreferenceFile::read(const std::string& path, std::string* text, std::string* error) {
  switch (RegularFile::read(path, maxFileBytes, text, error)) {
    case RegularFile::Result::Read:
      return ReadResult::Read;
    case RegularFile::Result::Missing:
      return ReadResult::Missing;
    case RegularFile::Result::Refused:
      return ReadResult::Refused;
    case RegularFile::Result::Failed:
      // Leaves the switch for the shared return below, so a failure is never mistaken for a
      // missing file.
      break;
  }
  return ReadResult::Failed;
}

bool PreferenceFile::writeAtomically(const std::string& folder, const std::string& name, const std::string& text,
                                     std::string* error) {
  const std::string path = folder + "/" + name;
  const std::string temporary = folder + "/" + temporaryName(name);
  // O_TRUNC empties a temporary file left by an earlier run, so none of its old bytes can trail
  // the new text.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + temporary + ": " + errnoText();
    return false;
  }
  // Holds fd by reference: once the file is closed and fd is -1, a later failure does not close it
  // again. The message is built first, while errno still belongs to the failed call.
  auto fail = [&](const std::string& what) {
    *error = what + " " + temporary + ": " + errnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  };
  size_t done = 0;
  while (done < text.size()) {
    // write() may take only part of the text, so the loop goes on from done; an interrupted call
    // is simply repeated.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot write");
    done += size_t(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the real name pointing
  // at an incomplete file.
  if (::fsync(fd) != 0) return fail("cannot sync");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot close");
  // Replaces the old file in one step: a reader opening the path finds either the old text or the
  // new one.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    *error = "cannot rename " + temporary + " to " + path + ": " + errnoText();
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename is only durable once the folder itself is on disk.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    *error = "cannot open folder " + folder + " to sync it: " + errnoText();
    return false;
  }
  int synced = ::fsync(dir);
  // Saved before close(), which may overwrite errno.
  int syncErrno = errno;
  ::close(dir);
  // Some file systems cannot sync a folder at all; there is nothing more to do on those.
  if (synced != 0 && syncErrno != EINVAL) {
    errno = syncErrno;
    *error = "cannot sync folder " + folder + ": " + errnoText();
    return false;
  }
  BrowserStorage::commit();
  return true;
}

bool PreferenceFile::moveAside(const std::string& path, std::string* newPath, std::string* error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".broken-" + stamp;
  // The caller holds the store lock, so no other copy of the game creates names here meanwhile.
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat info;
    // lstat does not follow links, so even a dangling symbolic link counts as a taken name. The
    // check is needed because rename() would silently replace an existing file.
    if (::lstat(candidate.c_str(), &info) == 0) continue;
    // Only ENOENT proves the name free; after another error, such as a denied permission, nothing
    // is renamed.
    if (errno != ENOENT) {
      *error = "cannot check " + candidate + ": " + errnoText();
      return false;
    }
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      *error = "cannot rename " + path + " to " + candidate + ": " + errnoText();
      return false;
    }
    *newPath = candidate;
    return true;
  }
  *error = "cannot find a free name next to " + path + " to keep it aside";
  return false;
}

std::string PreferenceFile::temporaryName(const std::string& name) { return name + ".tmp"; }

bool PreferenceFile::isValidUtf8(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    uint32_t codePoint;
    // Starting at 0xC2 leaves out 0xC0 and 0xC1, which could only begin overlong forms, so
    // two-byte sequences need no further range check.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      codePoint = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      codePoint = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      codePoint = c & 0x07;
    } else {
      return false;
    }
    // Must come before the continuation bytes are read, so that a sequence cut off at the end does
    // not read past the text.
    if (size - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      codePoint = (codePoint << 6) | (s[i + k] & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0 (overlong), ED A0 80 to
    // 0xD800 (a surrogate) and F4 90 80 80 to 0x110000 (past the end).
    if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace engine

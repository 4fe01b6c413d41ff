#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A folder of files that can be made again (synthesised sounds, rasterised sprites), kept
// between runs under names made from everything their contents depend on. A file is an 8-byte
// tag saying what it holds, the payload's length (8 bytes) and the payload. Each is written to
// a file of its own and renamed into place, so a reader sees a whole file or none; a file that
// is cut, too long, of another kind or not a regular file reads as missing, and whoever makes
// its contents writes it again.
class CacheFolder {
 public:
  // The tag at the start of each file: 8 characters.
  static constexpr std::size_t kTagSize = 8;

  // No folder: every read misses and writes do nothing.
  CacheFolder() = default;
  explicit CacheFolder(std::string folder) : folder_(std::move(folder)) {}

  bool isEnabled() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }

  // A file name for the parts, in order: 16 hex digits of a 64-bit FNV-1a hash over each part
  // and its length (so "ab"+"c" and "a"+"bc" differ), then `extension`.
  static std::string key(std::initializer_list<std::string_view> parts, std::string_view extension);

  // The payload of one file, mapped read-only (nothing copied); gone with this object.
  class Payload {
   public:
    Payload() = default;
    Payload(Payload&& other) noexcept;
    Payload& operator=(Payload&& other) noexcept;
    ~Payload();
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

   private:
    friend class CacheFolder;
    void* mapping_ = nullptr;
    std::size_t mappedBytes_ = 0;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
  };

  // The payload of `name` when the file is whole (its length as stored) and tagged `tag`, and at
  // most `maxBytes`; false when not. Never blocks on a FIFO or maps more than the file holds.
  bool read(const std::string& name, std::string_view tag, std::size_t maxBytes, Payload* payload) const;
  // Writes `payload` under `name` with `tag`, making the folder when needed; false when the
  // file could not be written (nothing is left behind then).
  bool write(const std::string& name, std::string_view tag, const void* payload, std::size_t bytes) const;
  // The path of `name` in the folder.
  std::string pathOf(const std::string& name) const;

 private:
  std::string folder_;
};

}  // namespace engine

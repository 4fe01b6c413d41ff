/*
 * Stores each cache entry as one file made of a fixed-size header, holding a tag and the payload
 * length, followed by the payload. write() fills a temporary file and renames it into place, so a
 * reader finds either the previous entry or the finished one. read() maps the file, checks the
 * header and hands over a Payload that points into the mapping and unmaps it when destroyed or
 * assigned over. An empty folder name makes both return false, as does any failure along the way.
 */
#include "engine/io/CacheFolder.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderSize = CacheFolder::kTagSize + sizeof(uint64_t);

bool writeAll(int fd, const void* from, std::size_t bytes) {
  const auto* at = static_cast<const char*>(from);
  while (bytes > 0) {
    const ssize_t n = ::write(fd, at, bytes);
    // An interrupted call wrote nothing, so it is repeated from the same position.
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, otherwise the loop could spin without progress. Short writes
    // just advance and continue.
    if (n <= 0) return false;
    at += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

void fillHeader(char (&header)[kHeaderSize], std::string_view tag, uint64_t bytes) {
  // The unused tag bytes must be zero because read() compares the whole header. Tags longer than
  // kTagSize are cut, so tags that differ only past that length count as the same.
  std::memset(header, 0, sizeof header);
  std::memcpy(header, tag.data(), std::min(tag.size(), CacheFolder::kTagSize));
  std::memcpy(header + CacheFolder::kTagSize, &bytes, sizeof bytes);
}

}  // namespace

std::string CacheFolder::key(std::initializer_list<std::string_view> parts, std::string_view extension) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h ^= bytes[i];
      h *= 1099511628211ull;
    }
  };
  for (std::string_view part : parts) {
    // Mixing in the length first keeps the boundaries between parts: {"ab", "c"} and {"a", "bc"}
    // feed different bytes to the hash.
    const uint64_t size = part.size();
    mix(&size, sizeof size);
    mix(part.data(), part.size());
  }
  // Sixteen zero-padded hex digits and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::string(hex) + std::string(extension);
}

std::string CacheFolder::pathOf(const std::string& name) const { return (fs::path(folder_) / name).string(); }

CacheFolder::Payload::Payload(Payload&& other) noexcept { *this = std::move(other); }

CacheFolder::Payload& CacheFolder::Payload::operator=(Payload&& other) noexcept {
  if (this == &other) return *this;
  // The current mapping is released before the new one is taken over. The exchanges then leave the
  // source empty, so its destructor unmaps nothing.
  if (mapping_) ::munmap(mapping_, mappedBytes_);
  mapping_ = std::exchange(other.mapping_, nullptr);
  mappedBytes_ = std::exchange(other.mappedBytes_, 0);
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

CacheFolder::Payload::~Payload() {
  if (mapping_) ::munmap(mapping_, mappedBytes_);
}

bool CacheFolder::read(const std::string& name, std::string_view tag, std::size_t maxBytes, Payload* payload) const {
  *payload = Payload();
  // The caller's payload was emptied above, so a failed read never leaves earlier data in it.
  if (folder_.empty()) return false;
  // O_NONBLOCK: a FIFO put in place of a file must not wait for a writer.
  const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // The size is checked against the header before the subtraction, which would otherwise wrap
  // around for a short file. maxBytes limits the payload alone, without the header.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
                       static_cast<uint64_t>(info.st_size) >= kHeaderSize &&
                       static_cast<uint64_t>(info.st_size) - kHeaderSize <= maxBytes;
  // Mapped whole and at once (the pages are in memory already when the cache was just used).
  void* mapping =
      regular ? ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0)
              : MAP_FAILED;
  ::close(fd);
  if (mapping == MAP_FAILED) return false;
  // Owns the mapping from here on, so the early return below unmaps it.
  Payload mapped;
  mapped.mapping_ = mapping;
  mapped.mappedBytes_ = static_cast<std::size_t>(info.st_size);
  const char* header = static_cast<const char*>(mapping);
  uint64_t stored = 0;
  std::memcpy(&stored, header + kTagSize, sizeof stored);
  char expected[kHeaderSize];
  // Built with the length just read, so the comparison below really tests the tag; the length is
  // tested separately against the file size.
  fillHeader(expected, tag, stored);
  // A file cut or grown after it was written no longer matches the length it stores.
  if (std::memcmp(header, expected, sizeof expected) != 0 || stored != mapped.mappedBytes_ - kHeaderSize) return false;
  // An empty payload is still a success, with size 0 and a pointer just past the header.
  mapped.data_ = header + kHeaderSize;
  mapped.size_ = static_cast<std::size_t>(stored);
  *payload = std::move(mapped);
  return true;
}

bool CacheFolder::write(const std::string& name, std::string_view tag, const void* payload, std::size_t bytes) const {
  if (folder_.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return false;
  const std::string path = pathOf(name);
  // Unique per process and thread: two writers of one name never share a temporary file.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" +
                          std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  // The temporary file sits beside the final one, which keeps the rename on one filesystem, where
  // it replaces the old entry in a single step.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  char header[kHeaderSize];
  fillHeader(header, tag, bytes);
  const bool written = writeAll(fd, header, sizeof header) && writeAll(fd, payload, bytes);
  // Closing can report a delayed write error, so its result also decides whether the file is
  // renamed or deleted.
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

}  // namespace engine

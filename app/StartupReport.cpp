/*
 * Reads the clock before anything else, then the memory figures, and writes them as one line, so
 * the file work does not count towards the measured time.
 */
#include "app/StartupReport.h"

#include <time.h>

#include <cstdio>
#include <fstream>

namespace {

// A "Name:  1234 kB" line of /proc/self/status in KiB; -1 where there is none (not Linux).
long statusKib(const std::string& status, const char* name) {
  // write() puts a newline before the first line, so even that one can match. For VmRSS the number
  // is then read from at + 7.
  const std::size_t at = status.find(std::string("\n") + name + ":");
  if (at == std::string::npos) return -1;
  long kib = -1;
  return std::sscanf(status.c_str() + at + 1 + std::char_traits<char>::length(name) + 1, "%ld", &kib) == 1 ? kib : -1;
}

}  // namespace

bool StartupReport::write(const std::string& path) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::string status = "\n";
  {
    std::ifstream in("/proc/self/status");
    status.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ofstream out(path, std::ios::trunc);
  out << "monotonic_ns=" << (static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec)
      << " rss_kib=" << statusKib(status, "VmRSS") << " hwm_kib=" << statusKib(status, "VmHWM") << "\n";
  // Flushing first lets a failed open or a full disk show in the answer.
  return static_cast<bool>(out.flush());
}

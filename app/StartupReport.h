#pragma once

#include <string>

// What a run says about its start, for the start-up bench (--startup-report): the monotonic
// clock when the first frame was done (the bench took the same clock before it started the
// process) and the process's resident memory then.
class StartupReport {
 public:
  // Writes "monotonic_ns=N rss_kib=R hwm_kib=H" and a newline to `path`; false when it cannot.
  static bool write(const std::string& path);
};

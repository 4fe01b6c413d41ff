#pragma once
#include <SDL_log.h>

#include "engine/log/Log.h"

namespace engine {

// While alive, what the system libraries print goes into `log` instead of stderr: SDL's log
// output (through SDL_LogSetOutputFunction, severity from its priority) and the sound
// library's "ALSA lib ..." lines, which bypass SDL (through the library's error handler when
// libasound.so.2 is present; it is opened at run time, so the build needs no sound library of
// its own). Those are info lines: the library prints dozens while it probes a machine without
// a sound card, and what matters (no device, running silent) the sound device reports itself. Routes may nest; each
// puts back what was there before it, so destroy them in reverse order. `log` must outlive the route.
class SystemLogRoute {
 public:
  explicit SystemLogRoute(Log& log);
  ~SystemLogRoute();
  SystemLogRoute(const SystemLogRoute&) = delete;
  SystemLogRoute& operator=(const SystemLogRoute&) = delete;

  // True when the sound library was found and its lines come here.
  bool routesAlsa() const { return alsa_ != nullptr; }

 private:
  static void fromSdl(void* route, int category, SDL_LogPriority priority, const char* message);

  Log& log_;
  SDL_LogOutputFunction previousSdl_ = nullptr;
  void* previousSdlData_ = nullptr;
  // The sound library (dlopen handle) and the log its lines went to before this route.
  void* alsa_ = nullptr;
  Log* previousAlsaLog_ = nullptr;
};

}  // namespace engine

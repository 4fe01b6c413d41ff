/*
 * Sends the messages of SDL and of the ALSA sound library to a Log for as long as the route lives.
 * The constructor saves what was installed before, and the destructor puts it back, so nested
 * routes must be destroyed in reverse order. SDL hands the route to its callback, while the ALSA
 * handler finds its log through an atomic global. ALSA is loaded at run time; without it only SDL
 * is routed.
 */
#include "engine/platform/SystemLogRoute.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

namespace {

// The sound library's error handler and its setter, as libasound.so.2 exports them.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaHandler handler);
using AlsaStrError = const char* (*)(int err);

// The handler has no user data: the log of the innermost route. The sound thread reads it.
std::atomic<Log*> g_alsaLog{nullptr};
std::atomic<AlsaStrError> g_alsaStrError{nullptr};

void fromAlsa(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  // Loaded once, so the test and the use below see the same pointer.
  Log* log = g_alsaLog.load();
  if (!log) return;
  char message[512];
  va_list args;
  va_start(args, fmt);
  // Longer messages are cut to 511 characters and the terminator.
  std::vsnprintf(message, sizeof message, fmt ? fmt : "", args);
  va_end(args);
  std::string text = std::string("ALSA: ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
                     (function ? function : "?") + ") " + message;
  if (err != 0) {
    AlsaStrError describe = g_alsaStrError.load();
    // The temporary from to_string lives until the end of the statement, by when its text has been
    // copied.
    text += std::string(": ") + (describe ? describe(err) : std::to_string(err).c_str());
  }
  log->info(text);
}

const char* categoryName(int category) {
  switch (category) {
    case SDL_LOG_CATEGORY_ERROR:
      return "SDL error";
    case SDL_LOG_CATEGORY_ASSERT:
      return "SDL assert";
    case SDL_LOG_CATEGORY_SYSTEM:
      return "SDL system";
    case SDL_LOG_CATEGORY_AUDIO:
      return "SDL audio";
    case SDL_LOG_CATEGORY_VIDEO:
      return "SDL video";
    case SDL_LOG_CATEGORY_RENDER:
      return "SDL render";
    case SDL_LOG_CATEGORY_INPUT:
      return "SDL input";
    default:
      return "SDL";
  }
}

}  // namespace

SystemLogRoute::SystemLogRoute(Log& log) : log_(log) {
  SDL_LogGetOutputFunction(&previousSdl_, &previousSdlData_);
  SDL_LogSetOutputFunction(&SystemLogRoute::fromSdl, this);

#ifndef __EMSCRIPTEN__
  // A browser has no system sound library to route, and loads no libraries at run time.
  alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
#endif
  auto setHandler = alsa_ ? reinterpret_cast<AlsaSetHandler>(dlsym(alsa_, "snd_lib_error_set_handler")) : nullptr;
  // A missing library and a missing function end the same way: alsa_ is null, which tells the
  // destructor to leave ALSA alone.
  if (!setHandler) {
    if (alsa_) dlclose(alsa_);
    alsa_ = nullptr;
    return;
  }
  // Both globals are filled before the handler goes in, since a message may arrive at once.
  g_alsaStrError.store(reinterpret_cast<AlsaStrError>(dlsym(alsa_, "snd_strerror")));
  previousAlsaLog_ = g_alsaLog.exchange(&log_);
  setHandler(&fromAlsa);
}

SystemLogRoute::~SystemLogRoute() {
  SDL_LogSetOutputFunction(previousSdl_, previousSdlData_);
  if (!alsa_) return;
  // For an inner route this is enough: fromAlsa stays installed and writes to the outer log again.
  g_alsaLog.store(previousAlsaLog_);
  // The outermost route gives the library its own handler (stderr) back.
  if (!previousAlsaLog_) {
    if (auto setHandler = reinterpret_cast<AlsaSetHandler>(dlsym(alsa_, "snd_lib_error_set_handler")))
      setHandler(nullptr);
  }
  dlclose(alsa_);
}

void SystemLogRoute::fromSdl(void* route, int category, SDL_LogPriority priority, const char* message) {
  Log& log = static_cast<SystemLogRoute*>(route)->log_;
  Log::Severity severity = Log::Severity::Info;
  if (priority == SDL_LOG_PRIORITY_WARN) severity = Log::Severity::Warning;
  // Takes critical messages too; anything below a warning stays Info.
  if (priority >= SDL_LOG_PRIORITY_ERROR) severity = Log::Severity::Error;
  log.add(severity, std::string(categoryName(category)) + ": " + (message ? message : ""));
}

}  // namespace engine

/*
 * Checks that SystemLogRoute carries messages from SDL and from the ALSA sound library into an
 * engine Log while a route object exists. Each test builds a route in an inner scope, provokes
 * messages there and reads the log after the scope has ended. SDL has one output function for the
 * whole process, so nested routes have to end in reverse order.
 */
#include "engine/platform/SystemLogRoute.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>

using engine::Log;
using engine::SystemLogRoute;

namespace {

struct QuietLog : Log {
  QuietLog() { echo = false; }
};

TEST(SystemLogRoute, SdlMessagesLandInTheLogWithTheirSeverity) {
  QuietLog log;
  {
    SystemLogRoute route(log);
    SDL_Log("plain %d", 1);
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "a warning");
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "an error");
    // SDL's own categories pass only critical messages unless SDL is told otherwise.
    SDL_LogCritical(SDL_LOG_CATEGORY_VIDEO, "a critical one");
    // SDL may log from its own threads.
    std::thread([] { SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "from another thread"); }).join();
  }
  // The indexing below needs all five lines, so a wrong count ends the test here. They stand in
  // the order of the calls; join() makes that hold for the thread's message too.
  ASSERT_EQ(log.lines().size(), 5u);
  EXPECT_EQ(log.lines()[0].severity, Log::Severity::Info);
  EXPECT_EQ(log.lines()[0].text, "SDL: plain 1");
  EXPECT_EQ(log.lines()[1].severity, Log::Severity::Warning);
  EXPECT_EQ(log.lines()[2].text, "SDL: an error");
  EXPECT_EQ(log.lines()[2].severity, Log::Severity::Error);
  EXPECT_EQ(log.lines()[3].text, "SDL video: a critical one");
  EXPECT_EQ(log.lines()[3].severity, Log::Severity::Error);
  EXPECT_EQ(log.lines()[4].text, "SDL audio: from another thread");
  EXPECT_EQ(log.errorCount(), 3u);  // error and critical alike
  EXPECT_EQ(log.warningCount(), 1u);
}

TEST(SystemLogRoute, NestedRoutesPutBackWhatWasThere) {
  SDL_LogOutputFunction before = nullptr;
  void* beforeData = nullptr;
  // SDL keeps one callback and one data pointer. Both are saved, since two routes could share a
  // callback and differ only in their data.
  SDL_LogGetOutputFunction(&before, &beforeData);
  QuietLog outer, inner;
  {
    SystemLogRoute first(outer);
    {
      // The inner route ends first and has to reinstall the outer one, or the message after its
      // block would miss `outer`.
      SystemLogRoute second(inner);
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "to the inner log");
    }
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "to the outer log");
  }
  EXPECT_EQ(inner.errorCount(), 1u);
  ASSERT_EQ(outer.errorCount(), 1u);
  EXPECT_EQ(outer.lines()[0].text, "SDL: to the outer log");
  SDL_LogOutputFunction after = nullptr;
  void* afterData = nullptr;
  SDL_LogGetOutputFunction(&after, &afterData);
  EXPECT_EQ(after, before);
  EXPECT_EQ(afterData, beforeData);
}

// The sound library reports a device it cannot find on its own, past SDL; the route makes
// that an info line of the log.
TEST(SystemLogRoute, SoundLibraryLinesAreInfoLines) {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) GTEST_SKIP() << "no libasound.so.2 on this machine";
  using Open = int (*)(void** pcm, const char* name, int stream, int mode);
  auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
  ASSERT_NE(open, nullptr);
  QuietLog log;
  {
    SystemLogRoute route(log);
    EXPECT_TRUE(route.routesAlsa());
    void* pcm = nullptr;
    EXPECT_NE(open(&pcm, "velorra_no_such_device", 0, 0), 0);
  }
  // Comes after the route has ended and after the last call through `open`, which points into this
  // library.
  dlclose(alsa);
  ASSERT_GE(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].severity, Log::Severity::Info);
  EXPECT_EQ(log.lines()[0].text.rfind("ALSA: ", 0), 0u) << log.lines()[0].text;
  EXPECT_TRUE(log.contains("velorra_no_such_device")) << log.lines()[0].text;
}

}  // namespace

#include "engine/prefs/ExitSignal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Each case runs in a child so that the handlers and the flag do not leak into other tests.
TEST(ExitSignal, SignalBecomesAnExitRequest) {
  for (int signalNumber : {SIGINT, SIGTERM}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::installExitSignalHandlers();
      if (engine::exitRequested() || engine::exitSignal() != 0) _exit(10);
      kill(getpid(), signalNumber);
      if (!engine::exitRequested()) _exit(11);
      if (engine::exitSignal() != signalNumber) _exit(12);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << signalNumber << " killed the process";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << signalNumber;
  }
}

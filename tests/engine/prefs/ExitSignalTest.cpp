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

// The first signal is a request the loop polls; a second one while it is pending ends the
// process at once (a start-up or frame that never gets to the loop cannot hold it).
TEST(ExitSignal, SecondSignalEndsTheProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::installExitSignalHandlers();
    kill(getpid(), SIGTERM);
    if (!engine::exitRequested()) _exit(11);
    kill(getpid(), SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

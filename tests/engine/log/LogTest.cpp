/*
 * Exercises Log: lines are added by severity, counted, searched, cleared and kept up to a limit.
 * The counters cover lines that were dropped too, so they can exceed the size of lines(). The
 * tests use a subclass that turns echo off and otherwise behaves as Log does.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <thread>

using engine::Log;

namespace {

struct QuietLog : Log {
  QuietLog() { echo = false; }
};

TEST(Log, CountsEachSeverityAndKeepsWhereKnown) {
  QuietLog log;
  log.info("scene 'Game' loaded");
  log.warning("all 32 voices busy");
  log.error("no sprite 'hero'");
  log.add(Log::Severity::Error, "Walker.onFrame on 'Level/Walker': reference 'target' is not set", "Level/Walker",
          "Walker");
  EXPECT_EQ(log.errorCount(), 2u);
  EXPECT_EQ(log.warningCount(), 1u);
  ASSERT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(Log::format(log.lines()[0]), "scene 'Game' loaded");
  EXPECT_EQ(Log::format(log.lines()[1]), "warning: all 32 voices busy");
  EXPECT_EQ(Log::format(log.lines()[2]), "error: no sprite 'hero'");
  EXPECT_EQ(log.lines()[3].object, "Level/Walker");
  EXPECT_EQ(log.lines()[3].component, "Walker");
  EXPECT_TRUE(log.contains("'target' is not set"));
  EXPECT_FALSE(log.contains("nothing like this"));
  log.clear();
  EXPECT_EQ(log.errorCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
}

TEST(Log, LinesBeyondTheLimitAreCountedButNotKept) {
  QuietLog log;
  log.maxLines = 2;
  for (int i = 0; i < 5; ++i) log.error("error " + std::to_string(i));
  // The first two of five errors fill the limit, so the other three are dropped, yet the error
  // count still reaches five.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.errorCount(), 5u);
  EXPECT_EQ(log.droppedCount(), 3u);
}

// Lines from another thread (the sound thread) wait until the owning thread next uses the log,
// then join in the order they were written.
TEST(Log, LinesFromAnotherThreadJoinOnTheOwnersThread) {
  QuietLog log;
  log.info("first");
  std::thread other([&log] {
    for (int i = 0; i < 100; ++i) log.warning("from the other thread " + std::to_string(i));
  });
  // The lambda holds the log by reference, so the thread has to end before the log does. Joining
  // here also means that the 100 lines are written before the counts are read.
  other.join();
  EXPECT_EQ(log.warningCount(), 100u);
  ASSERT_EQ(log.lines().size(), 101u);
  EXPECT_EQ(log.lines()[1].text, "from the other thread 0");
  EXPECT_EQ(log.lines()[100].text, "from the other thread 99");
  log.info("last");
  EXPECT_EQ(log.lines().back().text, "last");
}

}  // namespace

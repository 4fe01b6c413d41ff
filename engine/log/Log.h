#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The session's one log: every module reports here. Lines are kept in memory (state dumps,
// tests) and echoed to stderr unless echo is off. Lines written from another thread (the sound
// thread, a system library) wait in a queue and join, in order, at the next call made on the
// thread that created the log, so readers on that thread never race a writer.
class Log {
 public:
  enum class Severity { Info, Warning, Error };

  struct Line {
    Severity severity = Severity::Info;
    std::string text;
    // Where known: the path of the object and the component type the line is about.
    std::string object;
    std::string component;
  };

  Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(const std::string& text);
  void warning(const std::string& text);
  void error(const std::string& text);
  // A line about one component of one object (either may be empty).
  void add(Severity severity, const std::string& text, const std::string& object = {},
           const std::string& component = {});

  const std::vector<Line>& lines() const;
  std::size_t errorCount() const;
  std::size_t warningCount() const;
  // Lines counted but not kept once maxLines were in memory.
  std::size_t droppedCount() const;
  // True when some line contains `needle` (tests).
  bool contains(const std::string& needle) const;
  void clear();
  // Takes in the lines other threads wrote (every reading call does it too); on the owning
  // thread only, elsewhere it does nothing.
  void takeQueued() const;

  // "error", "warning" or "info".
  static const char* name(Severity severity);
  // The line as echoed: "error: text", "warning: text" or the text alone.
  static std::string format(const Line& line);

  bool echo = true;
  // Lines below this severity are kept and counted but not echoed.
  Severity echoLevel = Severity::Info;
  // Lines beyond this many are dropped from memory (still counted and echoed).
  std::size_t maxLines = 20000;

 private:
  void keep(Line line) const;

  const std::thread::id owner_;
  // Filled from other threads, emptied on the owner's thread.
  mutable std::mutex queueMutex_;
  mutable std::vector<Line> queued_;
  mutable std::vector<Line> lines_;
  mutable std::size_t counts_[3] = {0, 0, 0};
  mutable std::size_t dropped_ = 0;
};

}  // namespace engine

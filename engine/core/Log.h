#pragma once
#include <string>
#include <vector>

namespace engine {

// The debug log: info and error lines, kept in memory (for state dumps and tests) and echoed
// to stderr unless echo is off.
class Log {
 public:
  struct Line {
    bool isError;
    std::string text;
  };

  void info(const std::string& text);
  void error(const std::string& text);
  const std::vector<Line>& lines() const { return lines_; }
  std::size_t errorCount() const { return errors_; }
  // True when some line contains `needle` (tests).
  bool contains(const std::string& needle) const;
  void clear();

  bool echo = true;
  // Lines beyond this many are dropped from memory (still echoed).
  std::size_t maxLines = 20000;

 private:
  void add(bool isError, const std::string& text);
  std::vector<Line> lines_;
  std::size_t errors_ = 0;
};

}  // namespace engine

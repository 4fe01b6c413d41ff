/*
 * Takes lines in by two routes: the thread that built the log counts, echoes and stores a line at
 * once, while other threads only push it to a queue under a mutex. The owner's next call drains
 * that queue through the same step, so counts, echo and limit apply alike to both. The kept lines
 * and counters have no lock of their own and rely on staying with the owner.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {

Log::Log() : owner_(std::this_thread::get_id()) {}

void Log::info(const std::string& text) { add(Severity::Info, text); }
void Log::warning(const std::string& text) { add(Severity::Warning, text); }
void Log::error(const std::string& text) { add(Severity::Error, text); }

void Log::add(Severity severity, const std::string& text, const std::string& object, const std::string& component) {
  Line line{severity, text, object, component};
  if (std::this_thread::get_id() != owner_) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queued_.push_back(std::move(line));
    return;
  }
  // Lines already queued go in first, so they stand ahead of this one.
  takeQueued();
  keep(std::move(line));
}

const std::vector<Log::Line>& Log::lines() const {
  takeQueued();
  return lines_;
}

std::size_t Log::errorCount() const {
  takeQueued();
  return counts_[static_cast<int>(Severity::Error)];
}

std::size_t Log::warningCount() const {
  takeQueued();
  return counts_[static_cast<int>(Severity::Warning)];
}

std::size_t Log::droppedCount() const {
  takeQueued();
  return dropped_;
}

bool Log::contains(const std::string& needle) const {
  for (const Line& line : lines())
    if (line.text.find(needle) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  // Drained first, so lines queued earlier are discarded too instead of turning up after the
  // clear.
  takeQueued();
  lines_.clear();
  for (std::size_t& c : counts_) c = 0;
  dropped_ = 0;
}

const char* Log::name(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Info:
      break;
  }
  return "info";
}

std::string Log::format(const Line& line) {
  if (line.severity == Severity::Info) return line.text;
  return std::string(name(line.severity)) + ": " + line.text;
}

void Log::keep(Line line) const {
  // Counted and echoed before the limit is tested: with maxLines at 2, a third error makes the
  // error count 3 and the dropped count 1.
  ++counts_[static_cast<int>(line.severity)];
  if (echo && line.severity >= echoLevel) std::fprintf(stderr, "%s\n", format(line).c_str());
  if (lines_.size() < maxLines)
    lines_.push_back(std::move(line));
  else
    ++dropped_;
}

void Log::takeQueued() const {
  // Only the owning thread touches the kept lines.
  if (std::this_thread::get_id() != owner_) return;
  std::vector<Line> queued;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (queued_.empty()) return;
    // Swapping keeps the lock short: other threads can queue again while these lines are echoed.
    queued.swap(queued_);
  }
  for (Line& line : queued) keep(std::move(line));
}

}  // namespace engine

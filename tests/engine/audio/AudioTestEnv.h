#pragma once

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"

namespace audiotest {

// A log that keeps quiet; texts() gives its lines, oldest first.
class QuietLog : public engine::Log {
 public:
  QuietLog() { echo = false; }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Line& line : lines()) out.push_back(line.text);
    return out;
  }
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Records the mixer's final output (after every channel and effect).
class PostMixCapture {
 public:
  PostMixCapture() { Mix_SetPostMix(&PostMixCapture::callback, this); }
  ~PostMixCapture() { Mix_SetPostMix(nullptr, nullptr); }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    samples_.clear();
  }
  // Largest absolute value on one channel (0 left, 1 right) since the last clear().
  int peak(int channel) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int p = 0;
    for (size_t i = channel; i < samples_.size(); i += 2) p = std::max(p, std::abs(int(samples_[i])));
    return p;
  }
  int peak() const { return std::max(peak(0), peak(1)); }
  double rms() const {
    std::lock_guard<std::mutex> lock(mutex_);
    double sum = 0;
    for (int16_t v : samples_) sum += double(v) * v;
    return samples_.empty() ? 0.0 : std::sqrt(sum / samples_.size());
  }
  size_t frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size() / 2;
  }

 private:
  static void callback(void* self, Uint8* stream, int len) {
    auto* c = static_cast<PostMixCapture*>(self);
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    std::lock_guard<std::mutex> lock(c->mutex_);
    c->samples_.insert(c->samples_.end(), s, s + len / 2);
  }
  mutable std::mutex mutex_;
  std::vector<int16_t> samples_;
};

inline void sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

}  // namespace audiotest

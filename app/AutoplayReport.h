#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// What an autoplay run shows over time: each game run (its length, skulls, coins and how far
// into the map sequence it got) and, once a minute of game time, the live objects, the
// process's memory and the mean time of a frame. Written as JSON for the soak and balance
// scripts.
class AutoplayReport {
 public:
  struct Run {
    double seconds = 0.0;
    int skulls = 0;
    int coins = 0;
    // Sections of the map sequence that came on during the run (7: the finale too).
    int sections = 0;
  };
  struct Sample {
    double gameTime = 0.0;
    std::size_t objects = 0;
    long long residentKiB = 0;
    double meanFrameMs = 0.0;
  };

  // Seconds of game time between samples.
  static constexpr double kSampleEvery = 60.0;

  // Called after each frame with the real time the frame took.
  void afterFrame(const engine::World& world, double frameSeconds);

  const std::vector<Run>& runs() const { return runs_; }
  const std::vector<Sample>& samples() const { return samples_; }
  nlohmann::json toJson() const;

  // The process's resident memory in KiB (0 where it cannot be read).
  static long long residentKiB();

 private:
  bool inRun_ = false;
  double runStart_ = 0.0;
  // Game time of the death that ends the run (-1: none yet).
  double deathTime_ = -1.0;
  std::set<std::string> sectionsSeen_;
  bool partySeen_ = false;
  double nextSample_ = 0.0;
  double frameSum_ = 0.0;
  long long framesSinceSample_ = 0;
  std::vector<Run> runs_;
  std::vector<Sample> samples_;
};

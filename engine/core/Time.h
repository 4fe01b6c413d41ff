#pragma once
#include <cstdint>

namespace engine {

// The clocks of a world. Game time is real time capped per frame times the time scale; unscaled
// and real time keep running while the scale is 0.
struct Time {
  // Seconds of game time of this frame (the fixed step inside physics steps).
  float deltaTime = 0.f;
  // Seconds of real time of this frame, capped like deltaTime but not scaled.
  float unscaledDeltaTime = 0.f;
  // Game time since start-up, in seconds.
  double time = 0.0;
  // Unscaled (capped) time since start-up.
  double unscaledTime = 0.0;
  // Real time since start-up, uncapped.
  double realtimeSinceStartup = 0.0;
  // Global scale of game time; 0 stops it.
  float timeScale = 1.f;
  // Fixed physics step in seconds of game time.
  float fixedDeltaTime = 0.02f;
  // Game time at the last physics step.
  double fixedTime = 0.0;
  // Longest frame that counts, in seconds.
  float maximumDeltaTime = 1.f / 3.f;
  // Frames run so far.
  uint64_t frameCount = 0;
  // Physics steps run so far.
  uint64_t physicsStepCount = 0;
  // True while the physics-step phase runs.
  bool inPhysicsStep = false;
};

}  // namespace engine

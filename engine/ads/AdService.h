#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class InputState;
class Log;

// How one showing of an advert ended.
enum class AdResult { Failed, Skipped, Finished };
const char* adResultName(AdResult result);

// The advertising service the game calls: initialise once with a game identifier, ask whether
// the default placement (empty name) or a named one is ready, show one. Each show with a
// callback gets exactly one result, always between two frames (never inside the show call or
// another callback), so a component may start, end or destroy anything when it hears it.
// One showing at a time: a show while one is on, before initialisation or of a placement that
// is not ready fails. Implementations: LocalAdService (a card drawn over the game),
// ScriptedAdService (headless runs and tests); a phone build adds its own (docs/architecture.md).
class AdService : public Subsystem {
 public:
  using ResultCallback = std::function<void(AdResult)>;
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  explicit AdService(Log& log) : log_(log) {}

  // The first call wins; later ones (another copy of a component) change nothing.
  void initialize(const std::string& gameId, bool testMode);
  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  bool isReady(const std::string& placement = {}) const;
  void show(const std::string& placement = {}, ResultCallback onResult = {});
  bool isShowing() const { return showing_; }
  const std::string& showingPlacement() const { return placement_; }
  long showsStarted() const { return showsStarted_; }

  // True while a showing holds the whole screen: the session then runs no game frames and
  // calls hold() instead (real time still runs on).
  virtual bool holdsGame() const { return false; }
  virtual void hold(double /*realDelta*/, const InputState& /*input*/) {}

  // Delivers the results that came in since the last frame.
  void frameStart() final;

 protected:
  // Called once, by the first initialize().
  virtual void onInitialize() {}
  virtual bool placementReady(const std::string& placement) const = 0;
  virtual void beginShowing(const std::string& placement) = 0;
  // Called at the start of each frame, before results are delivered.
  virtual void advance() {}
  // Ends the showing in flight with `result`; delivered at the next frame start.
  void endShowing(AdResult result);

  Log& log_;

 private:
  struct Pending {
    ResultCallback callback;
    AdResult result;
  };
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  bool showing_ = false;
  std::string placement_;
  ResultCallback current_;
  std::vector<Pending> pending_;
  long showsStarted_ = 0;
};

}  // namespace engine

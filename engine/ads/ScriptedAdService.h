#pragma once
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace engine {

// The advertising service of headless runs and tests: every placement is ready (once
// initialised) and each showing ends as its script says. A script is a comma-separated list
// of steps, one per showing, the last repeating: "finished", "skipped" or "failed", each with
// an optional ":N" for the frames the showing lasts (default 0: its result comes at the next
// frame start), or "never" (no placement is ever ready). Example: "skipped,finished:30".
class ScriptedAdService final : public AdService {
 public:
  struct Step {
    bool neverReady = false;
    AdResult result = AdResult::Finished;
    int frames = 0;
  };

  explicit ScriptedAdService(Log& log, const std::string& script = "finished");

  // Replaces the script; throws std::invalid_argument naming the bad step.
  void setScript(const std::string& script);
  static std::vector<Step> parse(const std::string& script);

 protected:
  bool placementReady(const std::string& placement) const override;
  void beginShowing(const std::string& placement) override;
  void advance() override;

 private:
  const Step& current() const;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  Step showing_;
  int framesLeft_ = 0;
};

}  // namespace engine

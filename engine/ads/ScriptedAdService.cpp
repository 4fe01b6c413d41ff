/*
 * Plays adverts from a text script without drawing anything. The script is parsed into steps; each
 * showing copies the current step and moves on to the next, and advance() counts its frames down
 * before ending it with the scripted result.
 */
#include "engine/ads/ScriptedAdService.h"

#include <charconv>
#include <stdexcept>

#include "engine/log/Log.h"

namespace engine {

ScriptedAdService::ScriptedAdService(Log& log, const std::string& script) : AdService(log) { setScript(script); }

std::vector<ScriptedAdService::Step> ScriptedAdService::parse(const std::string& script) {
  std::vector<Step> steps;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = script.find(',', start);
    // Empty items are kept, so an empty script or a trailing comma gives an empty word and throws.
    // A parse that returns therefore holds at least one step, which current() relies on.
    const std::string item = script.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t colon = item.find(':');
    const std::string word = item.substr(0, colon);
    Step step;
    if (word == "finished")
      step.result = AdResult::Finished;
    else if (word == "skipped")
      step.result = AdResult::Skipped;
    else if (word == "failed")
      step.result = AdResult::Failed;
    else if (word == "never" && colon == std::string::npos)
      step.neverReady = true;
    else
      throw std::invalid_argument("advert step '" + item + "': expected finished, skipped, failed or never, " +
                                  "with :FRAMES after the first three");
    if (colon != std::string::npos) {
      const std::string count = item.substr(colon + 1);
      const char* end = count.data() + count.size();
      auto [ptr, ec] = std::from_chars(count.data(), end, step.frames);
      // The check on ptr rejects trailing characters, so "finished:3x" throws instead of lasting 3
      // frames.
      if (count.empty() || ec != std::errc() || ptr != end || step.frames < 0 || step.frames > 1000000)
        throw std::invalid_argument("advert step '" + item + "': frames must be a whole number from 0 to 1000000");
    }
    steps.push_back(step);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return steps;
}

void ScriptedAdService::setScript(const std::string& script) {
  // Parsed before anything changes: a bad script throws and leaves the old one and its position in
  // place.
  steps_ = parse(script);
  next_ = 0;
}

const ScriptedAdService::Step& ScriptedAdService::current() const {
  return steps_[next_ < steps_.size() ? next_ : steps_.size() - 1];
}

// Only a showing moves the script on, so it stays at a "never" step until setScript() replaces it.
bool ScriptedAdService::placementReady(const std::string&) const { return !current().neverReady; }

void ScriptedAdService::beginShowing(const std::string& placement) {
  // Copied, because next_ moves on at once and the showing must keep its own step.
  showing_ = current();
  if (next_ + 1 < steps_.size()) ++next_;
  framesLeft_ = showing_.frames;
  log_.info("adverts: showing '" + (placement.empty() ? std::string("default") : placement) + "' (scripted " +
            adResultName(showing_.result) + ")");
}

// With ":2", two frame starts count down and the third ends the showing; with 0 the first one
// does.
void ScriptedAdService::advance() {
  if (!isShowing()) return;
  if (framesLeft_ > 0) {
    --framesLeft_;
    return;
  }
  endShowing(showing_.result);
}

}  // namespace engine

/*
 * Keeps the state that all advert services share: one showing at a time, plus a queue of results
 * waiting for the next frame start. A call to show either hands over to the implementation's
 * beginShowing or queues a failure. The implementation later calls endShowing, which queues the
 * outcome, and frameStart runs the queued callbacks.
 */
#include "engine/ads/AdService.h"

#include <exception>

#include "engine/log/Log.h"

namespace engine {

const char* adResultName(AdResult result) {
  switch (result) {
    case AdResult::Failed:
      return "failed";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Finished:
      return "finished";
  }
  return "failed";
}

void AdService::initialize(const std::string& gameId, bool testMode) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  log_.info("adverts: initialised" + std::string(testMode ? " in test mode" : ""));
  onInitialize();
}

bool AdService::isReady(const std::string& placement) const {
  return initialized_ && !showing_ && placementReady(placement);
}

void AdService::show(const std::string& placement, ResultCallback onResult) {
  if (!isReady(placement)) {
    // Nothing to show: the caller still hears once, at the next frame start.
    if (onResult) pending_.push_back({std::move(onResult), AdResult::Failed});
    return;
  }
  // Set before beginShowing, because endShowing ignores calls while nothing is showing.
  showing_ = true;
  placement_ = placement;
  current_ = std::move(onResult);
  ++showsStarted_;
  beginShowing(placement);
}

void AdService::endShowing(AdResult result) {
  if (!showing_) return;
  showing_ = false;
  if (current_) pending_.push_back({std::move(current_), result});
  current_ = nullptr;
  placement_.clear();
}

void AdService::frameStart() {
  // Runs before the queue is taken, so a showing that ends in advance() is delivered in this same
  // call.
  advance();
  // Callbacks may show again (and queue new results): those wait for the next frame.
  std::vector<Pending> due;
  due.swap(pending_);
  for (Pending& p : due) {
    // One handler's std::exception is logged here, so the remaining results still arrive.
    try {
      p.callback(p.result);
    } catch (const std::exception& e) {
      log_.error(std::string("adverts: a result handler failed: ") + e.what());
    }
  }
}

}  // namespace engine

/*
 * Drives the advert service directly: first frame, each later frame and button all look the
 * service up anew and do nothing without it. The button's result comes back through a callback
 * that may outlive the component.
 */
#include "game/ads/AdsSimple.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/log/Log.h"

void AdsSimple::onFirstFrame() {
  engine::AdService* ads = world().service<engine::AdService>();
  if (!ads) return;
  ads->initialize(world().project.adsAndroidGameId, true);
  ads->show();
}

void AdsSimple::onFrame() {
  engine::AdService* ads = world().service<engine::AdService>();
  if (ads && ads->isReady()) ads->show();
}

void AdsSimple::AdsButton() {
  engine::AdService* ads = world().service<engine::AdService>();
  // The placement it shows is the one whose readiness counts.
  if (!ads || !ads->isReady(engine::AdService::kRewardedPlacement)) return;
  // The callback holds a weak token, so it can tell whether this component still exists before
  // touching it. The world pointer is taken now because world() can't be called on a destroyed
  // component.
  std::weak_ptr<const void> alive = lifeToken();
  engine::World* w = &world();
  // Capturing by reference inside guarded relies on the inner lambda running before the callback
  // returns.
  ads->show(engine::AdService::kRewardedPlacement, [this, alive, w](engine::AdResult result) {
    if (!alive.expired()) w->guarded(this, "HandleAdResult", [&] { HandleAdResult(result); });
  });
}

void AdsSimple::HandleAdResult(engine::AdResult result) {
  switch (result) {
    case engine::AdResult::Failed:
      log().info("player fail to lunch the ad? internet?");
      break;
    case engine::AdResult::Skipped:
      log().info("player did not fully watch the ad");
      break;
    case engine::AdResult::Finished:
      log().info("player gain 5+ gems");
      break;
  }
}

void AdsSimple::describe(engine::TypeInfo<AdsSimple>& t) { t.name("AdsSimple").op("AdsButton", &AdsSimple::AdsButton); }

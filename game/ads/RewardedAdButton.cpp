/*
 * Runs one rewarded advert at a time and turns its result into actions. ShowRewardedAd hands the
 * service a callback, which goes to HandleShowResult while the component lives and otherwise to
 * the function from grantWithoutComponent.
 */
#include "game/ads/RewardedAdButton.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/log/Log.h"

void RewardedAdButton::ShowRewardedAd() {
  if (showing_) return;
  engine::AdService* ads = world().service<engine::AdService>();
  if (!ads || !ads->isReady(engine::AdService::kRewardedPlacement)) return;
  showing_ = true;
  std::weak_ptr<const void> alive = lifeToken();
  engine::World* w = &world();
  // Shared by copies of the callback, so a result reported twice is handled once even after the
  // component is gone.
  auto settled = std::make_shared<bool>(false);
  // Fetched before showing, while the virtual call is still possible.
  auto orphanGrant = grantWithoutComponent();
  ads->show(engine::AdService::kRewardedPlacement, [this, alive, w, settled, orphanGrant](engine::AdResult result) {
    if (*settled) return;
    *settled = true;
    if (!alive.expired()) {
      w->guarded(this, "HandleShowResult", [&] { HandleShowResult(result); });
      return;
    }
    if (result != engine::AdResult::Finished) return;
    w->log.info("The ad was successfully shown.");
    if (orphanGrant) orphanGrant(*w);
  });
}

void RewardedAdButton::VoidEvent() { engine::BoundAction::invokeAll(FirstEvent, world(), this); }

void RewardedAdButton::HandleShowResult(engine::AdResult result) {
  // Only the result of this component's showing in flight counts, and only once.
  if (!showing_) return;
  // Cleared before the actions run, so one of them may ask for another advert.
  showing_ = false;
  switch (result) {
    case engine::AdResult::Failed:
      engine::BoundAction::invokeAll(ShowErorScreen, world(), this);
      log().error("The ad failed to be shown.");
      break;
    case engine::AdResult::Skipped:
      log().info("The ad was skipped before reaching the end.");
      break;
    case engine::AdResult::Finished:
      log().info("The ad was successfully shown.");
      // The reward comes first, so rewardActions already see its effect.
      grant();
      engine::BoundAction::invokeAll(rewardActions, world(), this);
      break;
  }
}

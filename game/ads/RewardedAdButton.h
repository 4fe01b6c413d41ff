#pragma once
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/BoundAction.h"

// What the two rewarded-advert buttons share: a press shows "rewardedVideo" when it is ready,
// and its one result is handled: failed fires ShowErorScreen and writes an error line, skipped
// writes a line, finished writes a line, grants the reward and fires rewardActions. One showing
// per component at a time: a press while one is on does nothing, and a result is taken once.
// A result that arrives after the component is gone calls nothing of it; what
// grantWithoutComponent() grants is still granted.
class RewardedAdButton : public engine::Component {
 public:
  std::vector<engine::BoundAction> rewardActions;
  std::vector<engine::BoundAction> ShowErorScreen;
  std::vector<engine::BoundAction> FirstEvent;

  void ShowRewardedAd();
  void VoidEvent();
  void HandleShowResult(engine::AdResult result);
  bool showing() const { return showing_; }

 protected:
  // The reward of a finished advert, while the component exists.
  virtual void grant() = 0;
  // What a finished advert grants when its component is gone (its scene left meanwhile);
  // returns the function to run then, or an empty one for nothing.
  virtual std::function<void(engine::World&)> grantWithoutComponent() const { return {}; }

  template <class C>
  static void describeCommon(engine::TypeInfo<C>& t);

 private:
  bool showing_ = false;
};

template <class C>
void RewardedAdButton::describeCommon(engine::TypeInfo<C>& t) {
  using Op = void (C::*)();
  t.field("rewardActions", &C::rewardActions)
      .field("ShowErorScreen", &C::ShowErorScreen)
      .field("FirstEvent", &C::FirstEvent)
      .op("ShowRewardedAd", static_cast<Op>(&C::ShowRewardedAd))
      .op("VoidEvent", static_cast<Op>(&C::VoidEvent));
}

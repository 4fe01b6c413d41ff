#pragma once
#include "game/ads/RewardedAdButton.h"

// A button's rewarded advert for coins: a finished advert adds MoneyIncrease to the stored
// "Money" (also when the scene was left while it showed), then fires rewardActions.
class PUPZenoAdsRewarded : public RewardedAdButton {
 public:
  int MoneyIncrease = 0;

  // Adds `coins` to the stored "Money", held within a float's range.
  static void addMoney(engine::World& world, int coins);

  static void describe(engine::TypeInfo<PUPZenoAdsRewarded>& t);

 protected:
  void grant() override;
  std::function<void(engine::World&)> grantWithoutComponent() const override;
};

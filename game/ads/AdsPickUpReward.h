#pragma once
#include "engine/core/TemplateRef.h"
#include "game/ads/RewardedAdButton.h"

// A button's rewarded advert for an object: a finished advert places one copy of Reward at
// (0, 40, 0), unrotated and without a parent, then fires rewardActions. The reward belongs to
// the scene it was asked in: a result after that scene was left places nothing.
class AdsPickUpReward : public RewardedAdButton {
 public:
  engine::TemplateRef Reward;

  static void describe(engine::TypeInfo<AdsPickUpReward>& t);

 protected:
  void grant() override;
};

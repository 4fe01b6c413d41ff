/*
 * Supplies the reward step of RewardedAdButton, which calls grant() when an advert finishes.
 */
#include "game/ads/AdsPickUpReward.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"

void AdsPickUpReward::grant() {
  // An empty Reward skips only the placing: the base class still fires rewardActions once grant()
  // returns.
  if (Reward.empty()) {
    log().warning("AdsPickUpReward on '" + object().path() + "': no Reward template set, nothing placed");
    return;
  }
  world().spawn(Reward, glm::vec3{0.f, 40.f, 0.f}, glm::quat{1.f, 0.f, 0.f, 0.f});
}

void AdsPickUpReward::describe(engine::TypeInfo<AdsPickUpReward>& t) {
  t.name("AdsPickUpReward");
  describeCommon(t);
  t.field("Reward", &AdsPickUpReward::Reward);
}

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// Brings the bonus offers of BounsAds on one at a time at random times: the first a random
// spawnDelay after the first frame, and after each Pressed (sent by an offer's DeActiveWaitAds
// when it switches itself off) another one spawnTime later. All waits are game time. An empty
// list does nothing, and a press while the next offer is still waiting to come is ignored, so
// presses never bring several offers at once.
class BonusRewardeActivated : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> BounsAds;
  // Seconds from a press to the next offer; drawn on the first frame.
  float spawnTime = 0.f;
  // Seconds from the first frame to the first offer; drawn on the first frame.
  float spawnDelay = 0.f;
  float MaxTime = 0.f;
  float MinTime = 0.f;
  float MaxDelay = 0.f;
  float MinDelay = 0.f;
  // Seconds from the first frame until the current offer is switched off.
  float DeActivetime = 0.f;

  void onFirstFrame() override;
  void onDeactivate() override;
  void onCheck(engine::ContentCheck& check) const override;

  void Pressed();
  // Draws currentIndex (which nothing reads) and switches the current offer off and on again.
  void Spawn();

  engine::Routine DeActiviate();
  engine::Routine DelayActiviate();
  engine::Routine TimeActiviate();

  int currentOffer() const { return BounsAdsindex; }
  bool nextOfferPending() const { return nextPending_; }

  static void describe(engine::TypeInfo<BonusRewardeActivated>& t);

 private:
  // The offer at `index`, or null (out of range or gone).
  engine::SceneObject* offer(int index) const;
  int drawIndex();

  int currentIndex = 0;
  int BounsAdsindex = 0;
  bool nextPending_ = false;
};

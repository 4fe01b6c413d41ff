#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

class BonusRewardeActivated;

// On a bonus offer: DeActivetime seconds of game time after the first frame of each
// activation, switches its own object off and calls Adsscript's Pressed (when set), which
// brings the next offer. One wait per activation: a pause costs nothing however long it lasts.
class DeActiveWaitAds : public engine::Component {
 public:
  float DeActivetime = 0.f;
  engine::Ref<BonusRewardeActivated> Adsscript;

  DeActiveWaitAds() { Adsscript.setLabel("Adsscript"); }

  void onFrame() override;
  void onDeactivate() override;
  engine::Routine DeActiviate();

  static void describe(engine::TypeInfo<DeActiveWaitAds>& t);

 private:
  bool waiting_ = false;
};

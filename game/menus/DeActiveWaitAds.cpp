/*
 * A flag turns the per-frame callback into one start per activation: the first frame raises it and
 * starts the wait, later frames return at once, and deactivation lowers it for the next
 * activation.
 */
#include "game/menus/DeActiveWaitAds.h"

#include "engine/core/SceneObject.h"
#include "game/ads/BonusRewardeActivated.h"

void DeActiveWaitAds::onFrame() {
  if (waiting_) return;
  waiting_ = true;
  startRoutine(DeActiviate());
}

void DeActiveWaitAds::onDeactivate() { waiting_ = false; }

engine::Routine DeActiveWaitAds::DeActiviate() {
  co_await engine::waitSeconds(DeActivetime);
  object().setActive(false);
  // The object is switched off even when Adsscript yields nothing.
  if (BonusRewardeActivated* activator = Adsscript.get()) activator->Pressed();
}

void DeActiveWaitAds::describe(engine::TypeInfo<DeActiveWaitAds>& t) {
  t.name("DeActiveWaitAds")
      .field("DeActivetime", &DeActiveWaitAds::DeActivetime, 0.f, 1e9f)
      .field("Adsscript", &DeActiveWaitAds::Adsscript)
      .op("DeActiviate", &DeActiveWaitAds::DeActiviate);
}

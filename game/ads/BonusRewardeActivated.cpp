/*
 * Chooses one offer by index and switches it on or off after timed waits. The routines share
 * BounsAdsindex and read it after waiting, so they act on the offer chosen by then and not on the
 * one current when they started. Pressed draws the next index and starts the wait for it, with
 * nextPending_ holding back further presses until that wait ends.
 */
#include "game/ads/BonusRewardeActivated.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/menus/DeActiveWaitAds.h"

engine::SceneObject* BonusRewardeActivated::offer(int index) const {
  if (index < 0 || index >= int(BounsAds.size())) return nullptr;
  return BounsAds[std::size_t(index)].get();
}

// Callers return early on an empty list, so the range has at least one index to draw.
int BonusRewardeActivated::drawIndex() { return random().range(0, int(BounsAds.size())); }

// The drawn times replace whatever spawnTime and spawnDelay held. With a drawn spawnDelay of 7 and
// a DeActivetime of 3, the offer is switched off at 3 seconds and on at 7; with a DeActivetime of
// 12 it comes on at 7 and goes off at 12, if no press changes the index meanwhile.
void BonusRewardeActivated::onFirstFrame() {
  spawnTime = random().range(MinTime, MaxTime);
  spawnDelay = random().range(MinDelay, MaxDelay);
  if (BounsAds.empty()) return;
  startRoutine(DeActiviate());
  startRoutine(DelayActiviate());
  BounsAdsindex = drawIndex();
}

// If the wait were cut short with the flag still set, Pressed would ignore all later presses.
void BonusRewardeActivated::onDeactivate() { nextPending_ = false; }

// With a spawnTime of 20, a press at second 100 brings an offer at 120, and a press at 110 is
// ignored. The new draw may pick the same offer again.
void BonusRewardeActivated::Pressed() {
  if (BounsAds.empty() || nextPending_) return;
  nextPending_ = true;
  startRoutine(TimeActiviate());
  BounsAdsindex = drawIndex();
}

void BonusRewardeActivated::Spawn() {
  if (BounsAds.empty()) return;
  currentIndex = drawIndex();
  if (engine::SceneObject* o = offer(BounsAdsindex)) {
    // Off first, so that an offer already on is activated afresh.
    o->setActive(false);
    o->setActive(true);
  }
}

engine::Routine BonusRewardeActivated::DeActiviate() {
  co_await engine::waitSeconds(DeActivetime);
  if (engine::SceneObject* o = offer(BounsAdsindex)) o->setActive(false);
}

engine::Routine BonusRewardeActivated::DelayActiviate() {
  co_await engine::waitSeconds(spawnDelay);
  if (engine::SceneObject* o = offer(BounsAdsindex)) o->setActive(true);
}

engine::Routine BonusRewardeActivated::TimeActiviate() {
  co_await engine::waitSeconds(spawnTime);
  // Cleared before the offer is switched on, so a press caused by that activation is accepted, and
  // cleared even if the offer is gone.
  nextPending_ = false;
  if (engine::SceneObject* o = offer(BounsAdsindex)) o->setActive(true);
}

void BonusRewardeActivated::onCheck(engine::ContentCheck& check) const {
  if (BounsAds.empty()) check.warning(*this, "BounsAds", "is empty: no offer ever comes");
  if (MinTime > MaxTime) check.error(*this, "MinTime", "is above MaxTime");
  if (MinDelay > MaxDelay) check.error(*this, "MinDelay", "is above MaxDelay");
  for (std::size_t i = 0; i < BounsAds.size(); ++i) {
    const engine::SceneObject* o = BounsAds[i].get();
    const std::string field = "BounsAds[" + std::to_string(i) + "]";
    // Reported and skipped, since the checks below dereference the offer.
    if (!o) {
      check.error(*this, field, "is not set");
      continue;
    }
    // Each offer switches itself off and calls up the next; without that it stays on for good.
    const DeActiveWaitAds* wait = o->getComponent<DeActiveWaitAds>();
    if (!wait || wait->Adsscript.get() != this)
      check.error(*this, field, "'" + o->name + "' needs a DeActiveWaitAds whose Adsscript is this activator");
  }
}

void BonusRewardeActivated::describe(engine::TypeInfo<BonusRewardeActivated>& t) {
  t.name("BonusRewardeActivated")
      .field("BounsAds", &BonusRewardeActivated::BounsAds)
      .state("currentIndex", &BonusRewardeActivated::currentIndex)
      .field("spawnTime", &BonusRewardeActivated::spawnTime, 0.f, 1e9f)
      .field("spawnDelay", &BonusRewardeActivated::spawnDelay, 0.f, 1e9f)
      .state("BounsAdsindex", &BonusRewardeActivated::BounsAdsindex)
      .field("MaxTime", &BonusRewardeActivated::MaxTime, 0.f, 1e9f)
      .field("MinTime", &BonusRewardeActivated::MinTime, 0.f, 1e9f)
      .field("MaxDelay", &BonusRewardeActivated::MaxDelay, 0.f, 1e9f)
      .field("MinDelay", &BonusRewardeActivated::MinDelay, 0.f, 1e9f)
      .field("DeActivetime", &BonusRewardeActivated::DeActivetime, 0.f, 1e9f)
      .op("Pressed", &BonusRewardeActivated::Pressed)
      .op("Spawn", &BonusRewardeActivated::Spawn)
      .op("DeActiviate", &BonusRewardeActivated::DeActiviate)
      .op("DelayActiviate", &BonusRewardeActivated::DelayActiviate)
      .op("TimeActiviate", &BonusRewardeActivated::TimeActiviate);
}

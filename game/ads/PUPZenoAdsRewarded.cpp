/*
 * Pays coins into the stored balance by two routes, through the living component or through a
 * function that outlasts it, and both end in addMoney.
 */
#include "game/ads/PUPZenoAdsRewarded.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void PUPZenoAdsRewarded::addMoney(engine::World& world, int coins) {
  engine::PreferenceStore& prefs = world.require<engine::PreferenceStore>();
  // The clamp brings a sum that overflows to infinity back to FLT_MAX.
  prefs.setFloat("Money", std::clamp(prefs.getFloat("Money", 0.f) + float(coins), -FLT_MAX, FLT_MAX));
}

void PUPZenoAdsRewarded::grant() { addMoney(world(), MoneyIncrease); }

std::function<void(engine::World&)> PUPZenoAdsRewarded::grantWithoutComponent() const {
  // Copied by value, because the component may be destroyed when the returned function runs.
  const int coins = MoneyIncrease;
  return [coins](engine::World& world) { addMoney(world, coins); };
}

void PUPZenoAdsRewarded::describe(engine::TypeInfo<PUPZenoAdsRewarded>& t) {
  t.name("PUPZenoAdsRewarded");
  describeCommon(t);
  t.field("MoneyIncrease", &PUPZenoAdsRewarded::MoneyIncrease);
}

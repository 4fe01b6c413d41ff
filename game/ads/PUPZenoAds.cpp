/*
 * Tries an advert when the component is created, spaced by a time that all copies share.
 */
#include "game/ads/PUPZenoAds.h"

#include "engine/ads/AdService.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// With minutes at 5, nothing shows until more than 300 seconds after launch, because the shared
// time starts at 0.
void PUPZenoAds::onCreate() {
  if (time().realtimeSinceStartup > lastAdTime_ + double(minutes) * 60.0) ShowAd();
}

void PUPZenoAds::ShowAd() {
  engine::AdService* ads = world().service<engine::AdService>();
  // Returning here leaves the time unchanged, so the next copy created may try at once.
  if (!ads || !ads->isReady()) return;
  ads->show();
  lastAdTime_ = time().realtimeSinceStartup;
}

void PUPZenoAds::describe(engine::TypeInfo<PUPZenoAds>& t) {
  t.name("PUPZenoAds").field("minutes", &PUPZenoAds::minutes, 0.f, 1e6f).op("ShowAd", &PUPZenoAds::ShowAd);
}

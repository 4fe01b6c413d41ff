/*
 * Counts button presses in the preference store and asks for an advert when the count is full. The
 * identifiers are copied from the project settings on creation, so they are there when the first
 * frame initialises the service. Without an advert service, presses are still counted.
 */
#include "game/ads/AdsClicker.h"

#include "engine/ads/AdService.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void AdsClicker::onCreate() {
  AndriodGameID = world().project.adsAndroidGameId;
  IosGameID = world().project.adsIosGameId;
}

void AdsClicker::onFirstFrame() {
  if (engine::AdService* ads = world().service<engine::AdService>()) ads->initialize(AndriodGameID, false);
}

void AdsClicker::AdsButtonClick() {
  engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  // A stored count out of range (edited by hand) starts again rather than overflowing.
  int presses = prefs.getInt("T", 0);
  // A stored 23 becomes 24 and stops at the return below; 24 becomes 25 and goes on to the advert.
  // A stored -3 or 25 becomes 1, so this press still counts.
  presses = presses < 0 || presses >= kPressesPerAdvert ? 1 : presses + 1;
  prefs.setInt("T", presses);
  if (presses < kPressesPerAdvert) return;
  // Reset before readiness is checked, so a full count with no advert ready also starts again from
  // zero.
  prefs.setInt("T", 0);
  engine::AdService* ads = world().service<engine::AdService>();
  if (ads && ads->isReady()) ads->show();
}

void AdsClicker::describe(engine::TypeInfo<AdsClicker>& t) {
  t.name("AdsClicker")
      .state("AndriodGameID", &AdsClicker::AndriodGameID)
      .state("IosGameID", &AdsClicker::IosGameID)
      .op("AdsButtonClick", &AdsClicker::AdsButtonClick);
}

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Initialises the advertising service on its first frame (once per launch, however many copies
// there are) and shows an ordinary advert on every 25th press, counted in the stored "T".
class AdsClicker : public engine::Component {
 public:
  static constexpr int kPressesPerAdvert = 25;

  void onCreate() override;
  void onFirstFrame() override;
  void AdsButtonClick();

  static void describe(engine::TypeInfo<AdsClicker>& t);

 private:
  // The service's game identifiers, from project.json ("ads"); the iOS one is unused here.
  std::string AndriodGameID;
  std::string IosGameID;
};

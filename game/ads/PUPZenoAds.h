#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// An ordinary advert when its scene loads, at most once per `minutes` of real time for all
// copies in every scene together (the interval is the class's, from launch).
class PUPZenoAds : public engine::Component {
 public:
  // Minutes of real time between two adverts of this class.
  float minutes = 5.f;

  void onCreate() override;
  // Shows the default placement if it is ready and notes the time.
  void ShowAd();

  // Real time since launch, in seconds, of this class's last advert (0 at launch).
  static double lastAdTime() { return lastAdTime_; }
  // A new launch (tests start each case as one).
  static void resetForLaunch() { lastAdTime_ = 0.0; }

  static void describe(engine::TypeInfo<PUPZenoAds>& t);

 private:
  static inline double lastAdTime_ = 0.0;
};

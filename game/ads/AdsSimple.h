#pragma once
#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// A test harness, not for shipped scenes: initialises the service in test mode, shows the
// default placement at once and then whenever one is ready; its button shows a rewarded advert
// whose result only writes a log line.
class AdsSimple : public engine::Component {
 public:
  void onFirstFrame() override;
  void onFrame() override;
  void AdsButton();
  void HandleAdResult(engine::AdResult result);

  static void describe(engine::TypeInfo<AdsSimple>& t);
};

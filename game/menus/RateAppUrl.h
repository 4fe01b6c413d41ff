#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// The rate button: opens the game's page in the device's app store.
class RateAppUrl : public engine::Component {
 public:
  void RateAppLink();

  static void describe(engine::TypeInfo<RateAppUrl>& t);
};

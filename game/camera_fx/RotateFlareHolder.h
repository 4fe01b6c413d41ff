#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Tumbles its object slowly: every frame, about its own y, x and z axes in that order, at
// -60, -30 and -12 degrees per second of game time.
class RotateFlareHolder : public engine::Component {
 public:
  void onFrame() override;

  static void describe(engine::TypeInfo<RotateFlareHolder>& t);
};

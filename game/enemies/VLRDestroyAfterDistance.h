#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Every checkTime seconds, destroys its object once it is farther than destroyAfterDistance
// (in x and y) from the main camera.
class VLRDestroyAfterDistance : public engine::Component {
 public:
  // World units.
  float destroyAfterDistance = 10.f;
  // Seconds between checks, the first one after checkTime.
  float checkTime = 5.f;

  void onFirstFrame() override;
  // Scheduled by name.
  void CheckDistance();

  static void describe(engine::TypeInfo<VLRDestroyAfterDistance>& t);
};

}  // namespace Velorra

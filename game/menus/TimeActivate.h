#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// Switches objects on Activetime seconds of game time after its first frame, in list order.
class TimeActivate : public engine::Component {
 public:
  float Activetime = 0.f;
  std::vector<engine::Ref<engine::SceneObject>> TimedObjects;

  void onFirstFrame() override;
  // The wait, started on the first frame.
  engine::Routine Activiate();

  static void describe(engine::TypeInfo<TimeActivate>& t);
};

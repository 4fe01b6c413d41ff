#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Switches its own object off DeActivetime seconds of game time after its first frame.
class TimeDeactivate : public engine::Component {
 public:
  float DeActivetime = 0.f;

  void onFirstFrame() override;
  // The wait, started on the first frame.
  engine::Routine DeActiviate();

  static void describe(engine::TypeInfo<TimeDeactivate>& t);
};

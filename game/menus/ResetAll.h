#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Wipes the stored progress (bound behind a confirmation). Nothing is reloaded: what the
// scene has read already stays until the scene loads again.
class ResetAll : public engine::Component {
 public:
  void Resett();

  static void describe(engine::TypeInfo<ResetAll>& t);
};

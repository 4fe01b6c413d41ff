#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/BoundAction.h"

// A relay: VoidEvent runs the actions of `FirstEvent` in order (bound from buttons and
// animation events).
class InvokeEventSystyme : public engine::Component {
 public:
  std::vector<engine::BoundAction> FirstEvent;

  void VoidEvent();

  static void describe(engine::TypeInfo<InvokeEventSystyme>& t);
};

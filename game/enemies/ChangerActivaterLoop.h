#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// A cycling display: every `DelaySpeed` seconds it shows the next entry of `AllObject` alone
// (entry 1 first, then 2, ..., last, 0, 1, ...). It stops after `ChangingNumber` steps only when
// the list has more entries than that, since the index wraps at the list size.
class ChangerActivaterLoop : public engine::Component {
 public:
  int ChangingNumber = 1000;
  // Seconds per step.
  float DelaySpeed = 0.1f;
  std::vector<engine::Ref<engine::SceneObject>> AllObject;

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<ChangerActivaterLoop>& t);

 private:
  engine::Routine cycle();

  int NumberOfObject = 0;
  int i = 0;
};

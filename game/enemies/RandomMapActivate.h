#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// A random variant: each time its object is switched on it switches one entry of `xObject` on,
// drawn anew, and switches that entry off again with its object. An empty list or an unset
// entry does nothing.
class RandomMapActivate : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> xObject;

  void onActivate() override;
  void onDeactivate() override;

  static void describe(engine::TypeInfo<RandomMapActivate>& t);

 private:
  int RandomIndex = 0;
};

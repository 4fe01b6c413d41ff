#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// As RandomMapActivate, over `Objects`: a chosen entry that is empty or destroyed is skipped,
// when switching on and when switching off.
class RandomActivate : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> Objects;

  void onActivate() override;
  void onDeactivate() override;

  static void describe(engine::TypeInfo<RandomActivate>& t);

 private:
  int ObjectsIndex = 0;
};

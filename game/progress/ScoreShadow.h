#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// A drop shadow under a screen label: sits a hair below and one unit behind the label and copies
// its text every frame onto the label of its own object.
class ScoreShadow : public engine::Component {
 public:
  // The label to shadow.
  engine::Ref<engine::SceneObject> guiCopy;

  void onCreate() override;
  void onFrame() override;

  static void describe(engine::TypeInfo<ScoreShadow>& t);
};

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// On its first frame, places one template picked from `ObejctSpawn` at the world point (X, Y, 0)
// with its own rotation; then it does nothing.
class InstintiatRandomThingXY : public engine::Component {
 public:
  std::vector<engine::TemplateRef> ObejctSpawn;
  float X = 0.f;
  float Y = 0.f;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<InstintiatRandomThingXY>& t);
};

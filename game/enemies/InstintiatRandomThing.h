#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// On its first frame, places one template picked from `ObejctSpawn` at its own position and
// rotation; then it does nothing.
class InstintiatRandomThing : public engine::Component {
 public:
  std::vector<engine::TemplateRef> ObejctSpawn;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<InstintiatRandomThing>& t);
};

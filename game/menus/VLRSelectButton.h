#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Gives keyboard and gamepad focus to `selectedButton` each time its panel opens.
class VLRSelectButton : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> selectedButton;

  void onActivate() override;

  static void describe(engine::TypeInfo<VLRSelectButton>& t);
};

}  // namespace Velorra

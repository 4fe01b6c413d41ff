#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Marks a map section: on its first frame tells the game controller ("ChangeGap") the gap
// between this section and the next.
class VLRSection : public engine::Component {
 public:
  // World units; set from the height of the section.
  float sectionGap = 5.f;

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<VLRSection>& t);

 private:
  engine::Ref<engine::SceneObject> gameController;
};

}  // namespace Velorra

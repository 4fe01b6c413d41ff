#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Level gates: on its first frame, switches on each list of scene objects whose player-level
// threshold the stored "currentLevel" has reached. Objects are only switched on, once. The list
// names are labels: levelSixElements opens at level 7, and levelElevenElements never opens.
class LevelElementActivator : public engine::Component {
 public:
  using Objects = std::vector<engine::Ref<engine::SceneObject>>;
  Objects levelOneElements;       // level 1
  Objects levelThreeElements;     // level 3
  Objects levelFourElements;      // level 4
  Objects levelFiveElements;      // level 5
  Objects levelSixElements;       // level 7
  Objects levelSevenElements;     // level 8
  Objects levelEightElements;     // level 10
  Objects levelNineElements;      // level 12
  Objects levelElevenElements;    // never switched on
  Objects levelTwelveElements;    // level 16
  Objects levelThirteenElements;  // level 18

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<LevelElementActivator>& t);
};

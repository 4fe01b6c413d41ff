#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Sets up the player-levels screen once: the lifetime skulls, the lock marks of the levels
// reached, the shop button from level 2 and the check marks of bought upgrade steps.
class TotalSkullsScoreDisplay : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> totalSkullsScore;
  engine::Ref<engine::SceneObject> PlayerLevelsCanvas;
  engine::Ref<engine::SceneObject> buttonShop;

  void onFirstFrame() override;
  // After a reset of the stored progress the screen shows the defaults again.
  void onFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  static void describe(engine::TypeInfo<TotalSkullsScoreDisplay>& t);

 private:
  void show();
  void checkBoughtUpgrades();

  uint64_t seenResets_ = 0;
};

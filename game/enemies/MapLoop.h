#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// A map sequence from lists set in the scene: an opening object drawn from `ObjectX` switched on
// three times 10 s apart, then Large[0], Small[0], Large[1], Small[0], Large[2] (146 s before a
// large one, 60 s after it), then `Party` and the first entry of `AllObject`.
class MapLoop : public engine::Component {
 public:
  // Not read.
  float DelaySpeed = 0.1f;
  // Its first entry is switched on at the end, when set.
  std::vector<engine::Ref<engine::SceneObject>> AllObject;
  engine::Ref<engine::SceneObject> Party;
  // The first entry is used.
  std::vector<engine::Ref<engine::SceneObject>> Small;
  // The first three entries are used.
  std::vector<engine::Ref<engine::SceneObject>> Large;
  // Candidates of the opening phase.
  std::vector<engine::Ref<engine::SceneObject>> ObjectX;

  static constexpr float kOpeningStep = 10.f;
  static constexpr float kLargeWait = 146.f;
  static constexpr float kSmallWait = 60.f;

  MapLoop();
  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<MapLoop>& t);

 private:
  engine::Routine sequence();

  int NumberOfObject = 0;
  int i = 0;
  int RandomArray = 0;
};

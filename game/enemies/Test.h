#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// The level's map sequence: finds the sections tagged "LargeMap" and "SmallMap" that are active
// at load, switches them off, shuffles each group and switches on large, small, large, small,
// large, small (146 s after a large one, 60 s after a small one), then `Party` at 618 s. It
// never switches a section off; sections remove themselves.
class Test : public engine::Component {
 public:
  // Replaced on creation by the tag searches.
  std::vector<engine::Ref<engine::SceneObject>> Large;
  std::vector<engine::Ref<engine::SceneObject>> Small;
  // The finale, switched off on creation and on at the end.
  engine::Ref<engine::SceneObject> Party;

  // Seconds a large and a small section lead the sequence before the next one comes.
  static constexpr float kLargeTime = 146.f;
  static constexpr float kSmallTime = 60.f;
  // Sections of each tag the sequence uses.
  static constexpr int kSectionsUsed = 3;

  Test();
  void onCreate() override;
  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<Test>& t);

 private:
  engine::Routine sequence();

  engine::Ref<engine::SceneObject> Obj;
  engine::Ref<engine::SceneObject> Objs;
  int randomIndex = 0;
  int randomIndexs = 0;
};

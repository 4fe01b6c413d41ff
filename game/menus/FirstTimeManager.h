#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// First-run help: the panel shows on the first visit of an installation; "FirstTime" is stored
// when it shows, not when it closes.
class FirstTimeManager : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> HelpPanel;

  void onFirstFrame() override;
  void ShowHelp();
  void ResetVoid();

  static void describe(engine::TypeInfo<FirstTimeManager>& t);
};

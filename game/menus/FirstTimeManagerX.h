#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// A help panel that shows on every visit until the player dismisses it (Pressed stores 1
// under `StoredKeyName`).
class FirstTimeManagerX : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> HelpPanel;
  std::string StoredKeyName;

  void onFirstFrame() override;
  void Pressed();
  void ResetVoid();

  static void describe(engine::TypeInfo<FirstTimeManagerX>& t);
};

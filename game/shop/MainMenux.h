#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// A button that starts the game scene.
class MainMenux : public engine::Component {
 public:
  void PlayGame();
  static void describe(engine::TypeInfo<MainMenux>& t);
};

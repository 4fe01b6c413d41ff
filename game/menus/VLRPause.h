#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Stops game time (on its first frame when `pauseOnStart`) and restores it on Resume: menus
// that animate in real time run over a stopped game.
class VLRPause : public engine::Component {
 public:
  // Time scale to restore on Resume.
  float prevTimeScale = 1.f;
  bool pauseOnStart = true;

  void onFirstFrame() override;
  void Pause();
  void Resume();

  static void describe(engine::TypeInfo<VLRPause>& t);
};

}  // namespace Velorra

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

// The logo scene: the first canvas group of the scene is an overlay that clears during the
// first second, stays clear until `minLogoTime` seconds of game time, then builds up over
// `fadeOutTime` seconds; once it is opaque the start menu loads.
class PreLoad : public engine::Component {
 public:
  float minLogoTime = 0.f;
  float fadeOutTime = 1.f;

  void onFirstFrame() override;
  void onFrame() override;

  static void describe(engine::TypeInfo<PreLoad>& t);

 private:
  engine::Ref<engine::CanvasGroup> fadeGroup;
  float loadtime = 0.f;
  bool loading_ = false;
};

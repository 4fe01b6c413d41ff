#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/TouchControl.h"
#include "engine/render/SpriteRef.h"

namespace engine {

class SceneObject;

// An on-screen button: held while any finger (or the mouse) that touched down on it stays
// down, "went down" on the first of them. It drives the touch-control button `buttonName`
// ("Fire1", "Fire22"; empty for none) and, on each press, sends `pressMessage` to
// `pressTarget` (or the first object tagged `pressTargetTag`), as the jump button does
// with "JumpButton".
class OnScreenButton : public TouchControl {
 public:
  std::string buttonName = "Fire1";
  std::string pressMessage;
  Ref<SceneObject> pressTarget;
  std::string pressTargetTag;
  SpriteRef sprite = "button_round";  // drawn while up
  SpriteRef pressedSprite;            // drawn while held; empty: `sprite`

  // True while held.
  bool isPressed() const { return held_; }
  // The sprite to draw now.
  const SpriteRef& currentSprite() const { return held_ && !pressedSprite.empty() ? pressedSprite : sprite; }

  void track(const std::vector<Touch>& touches) override;
  void contribute(Outputs& out) const override;
  void reset() override;

  static void describe(TypeInfo<OnScreenButton>& t);

 private:
  void sendPress();

  bool held_ = false;
  bool pressedNow_ = false;
  int presses_ = 0;
};

}  // namespace engine

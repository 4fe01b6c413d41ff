#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/SpriteRenderer.h"

// Frame animation by sprite swapping: from the first frame, plays ChangingNumber cycles of the
// first NumberOfSpriteUsinig sprites of AllSprite, waiting DelaySpeed seconds of game time
// before each frame, and keeps the last frame shown. A cycle length outside 2..9 plays
// nothing; a list shorter than the cycle wraps round to its start.
class SpriteAnim : public engine::Component {
 public:
  // Frames per cycle, 2 to 9.
  int NumberOfSpriteUsinig = 0;
  // The frames, in order.
  std::vector<engine::SpriteRef> AllSprite;
  // Cycles played.
  int ChangingNumber = 8;
  // Seconds of game time before each frame.
  float DelaySpeed = 0.1f;

  SpriteAnim() { spr.setLabel("spr"); }
  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // Plays the cycles; started on the first frame.
  engine::Routine ChangeColor();

  static void describe(engine::TypeInfo<SpriteAnim>& t);

 private:
  engine::Ref<engine::SpriteRenderer> spr;
};

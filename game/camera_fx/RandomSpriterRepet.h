#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRef.h"

// From the first frame until its object goes off: every second of game time shows a sprite of
// SpritePic drawn at random (the same one may come twice). An empty list changes nothing.
class RandomSpriterRepet : public engine::Component {
 public:
  std::vector<engine::SpriteRef> SpritePic;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  engine::Routine Repeat();

  static void describe(engine::TypeInfo<RandomSpriterRepet>& t);

 private:
  int rand = 0;
};

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRef.h"

// Shows one sprite of SpritePic, drawn at random, on its object's sprite renderer on the first
// frame. An empty list leaves the sprite as it is.
class RandomSprite : public engine::Component {
 public:
  std::vector<engine::SpriteRef> SpritePic;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<RandomSprite>& t);

 private:
  int rand = 0;
};

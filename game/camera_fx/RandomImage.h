#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRef.h"

// Shows one sprite of ImagePic, drawn at random, on its object's interface image on the first
// frame. An empty list leaves the image as it is.
class RandomImage : public engine::Component {
 public:
  std::vector<engine::SpriteRef> ImagePic;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<RandomImage>& t);

 private:
  int rand = 0;
};

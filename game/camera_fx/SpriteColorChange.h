#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Sets its object's sprite colour once, on the first frame.
class SpriteColorChange : public engine::Component {
 public:
  engine::Color colorToTurnTo;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<SpriteColorChange>& t);
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Turns another object (lightWow, not its own) `speed` degrees about that object's z axis
// every frame; the rate is per frame, so it keeps turning in a paused game.
class Rotaionmenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> lightWow;
  // Degrees per frame.
  float speed = 1.f;

  Rotaionmenu() { lightWow.setLabel("lightWow"); }
  void onFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<Rotaionmenu>& t);

 private:
  bool warned_ = false;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Forces the main camera's roll angle (degrees about the view axis) every frame.
class CamFlipD3S : public engine::Component {
 public:
  float Z = 0.f;

  void onFrame() override;
  static void describe(engine::TypeInfo<CamFlipD3S>& t);
};

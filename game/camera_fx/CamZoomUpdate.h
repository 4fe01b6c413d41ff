#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Forces the main camera's orthographic size every frame.
class CamZoomUpdate : public engine::Component {
 public:
  float Zoom = 0.f;

  void onFrame() override;
  static void describe(engine::TypeInfo<CamZoomUpdate>& t);
};

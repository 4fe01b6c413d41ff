#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// A zoom region: `delay` seconds after the hero enters, the main camera's size eases towards
// NewSize; `delay` seconds after anything leaves, it eases back towards OldSize.
class CameraZoom : public engine::Component {
 public:
  float NewSize = 0.f;
  float OldSize = 0.f;
  float Xr = 0.f, Yr = 0.f, Zr = 0.f;
  // Easing time constant, seconds.
  float smoothing = 0.8f;
  // Seconds between a contact and the start of the change.
  float delay = 0.f;

  CameraZoom();
  void onFrame() override;
  void onTriggerEnter(const engine::Contact2D& contact) override;
  void onTriggerExit(const engine::Contact2D& contact) override;
  engine::Routine MyDelayEnter(float seconds);
  engine::Routine MyDelayExit(float seconds);

  bool isZoomingIn() const { return triggerActive; }
  bool isZoomingOut() const { return Exit; }

  static void describe(engine::TypeInfo<CameraZoom>& t);

 private:
  engine::Ref<engine::SceneObject> gameCamera;
  bool triggerActive = false;
  bool Exit = false;
  float speed = 0.8f;
  engine::Ref<engine::SceneObject> from, to;
};

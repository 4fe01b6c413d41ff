#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Moves background layers against the main camera's horizontal motion, layer i by
// (i * parallaxReductionFactor + 1) times the base amount, smoothed over time. A negative
// parallaxScale makes the layers follow the camera instead (distant scenery).
class BackgroundParallax : public engine::Component {
 public:
  // The layers, in order.
  std::vector<engine::Ref<engine::SceneObject>> backgrounds;
  // Factor on the camera's horizontal movement.
  float parallaxScale = 0.f;
  // Extra factor per layer index.
  float parallaxReductionFactor = 0.f;
  // Per second: how fast layers approach their targets (the step is clamped to the whole way).
  float smoothing = 0.f;

  BackgroundParallax();
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

  static void describe(engine::TypeInfo<BackgroundParallax>& t);

 private:
  engine::Ref<engine::SceneObject> cam;
  glm::vec3 previousCamPos{0.f};
};

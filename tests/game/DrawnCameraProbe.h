#pragma once
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Subsystem.h"

// Where an object (the camera) is while the frame is drawn. Shakes put their offset on in the
// frame phase and take it off once the frame is drawn, so after a frame the camera is at rest
// and the drawn place is seen only here. Register it as a service of the test world.
class DrawnCameraProbe : public engine::Subsystem {
 public:
  const engine::SceneObject* camera = nullptr;
  glm::vec3 drawnAt{0.f};

  void render() override {
    if (camera) drawnAt = camera->position();
  }
};

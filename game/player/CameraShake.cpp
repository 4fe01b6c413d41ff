#include "game/player/CameraShake.h"

#include "engine/core/World.h"

void CameraShake::onCreate() {
  if (!camTransform) camTransform.reset(&object());
}

void CameraShake::onFrame() {
  if (shakeDuration > 0.f) {
    // Offsets add up frame after frame: the shake wanders and is not undone.
    glm::vec3 p = camTransform->localPosition();
    camTransform->setLocalPosition(p + random().insideUnitSphere() * shakeAmount);
    shakeDuration -= time().deltaTime * decreaseFactor;
  } else {
    shakeDuration = 0.f;
  }
}

void CameraShake::describe(engine::TypeInfo<CameraShake>& t) {
  t.name("CameraShake")
      .field("camTransform", &CameraShake::camTransform)
      .field("shakeDuration", &CameraShake::shakeDuration)
      .field("shakeAmount", &CameraShake::shakeAmount)
      .field("decreaseFactor", &CameraShake::decreaseFactor);
}

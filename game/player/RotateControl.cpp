/*
 * Rotates the object a little each frame, scaled by frame time; the sweep reverses direction
 * whenever its countdown runs below zero.
 */
#include "game/player/RotateControl.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void RotateControl::onFirstFrame() { direction = 1; }

void RotateControl::turn(float degrees) {
  const glm::quat about = glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f));
  object().setLocalRotation(object().localRotation() * about);
}

void RotateControl::onFrame() {
  const float dt = time().deltaTime;
  if (isNormal) {
    turn(1000.f * dt);
    return;
  }
  // With the defaults the first leg lasts 0.3 s and turns about 9 degrees; later legs last 0.6 s
  // and turn about 18, which keeps the swing centred on the start angle.
  if (timeDirection >= 0.f) {
    timeDirection -= dt;
  } else {
    timeDirection = TimeToRotate;
    direction = -direction;
  }
  turn(Speed * dt * float(direction));
}

void RotateControl::describe(engine::TypeInfo<RotateControl>& t) {
  t.name("RotateControl")
      .field("isNormal", &RotateControl::isNormal)
      .field("TimeToRotate", &RotateControl::TimeToRotate, 0.f, 1e6f)
      .field("Speed", &RotateControl::Speed, -1e6f, 1e6f)
      .state("timeDirection", &RotateControl::timeDirection)
      .state("direction", &RotateControl::direction);
}

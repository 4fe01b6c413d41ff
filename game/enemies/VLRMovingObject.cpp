/*
 * Each frame rotates the object and steps it towards the current waypoint in local x and y.
 * Arrival starts a wait routine, which alone advances currentWaypoint; isWaiting links the two and
 * keeps move() from starting a second wait. Waypoint targets and the pendulum's centre come from
 * the pose captured in onFirstFrame, so that must run before onFrame.
 */
#include "game/enemies/VLRMovingObject.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRMovingObject::onFirstFrame() {
  thisTransform.reset(&object());
  const glm::vec3 local = object().localPosition();
  initialPosition = {local.x, local.y};
  initialRotation = object().localEulerAngles().z;
  if (random().value() < reverseChance) {
    isReverse = true;
    // Negating the field itself serves both modes: a spin turns the other way and a pendulum's
    // swing is mirrored.
    rotateSpeed = -rotateSpeed;
  }
}

void VLRMovingObject::onFrame() {
  if (rotateSpeed != 0.f) rotate();
  if (!waypoints.empty()) move();
}

void VLRMovingObject::onDeactivate() {
  // Switching the object off ends the wait routine; without this the path would stay stuck
  // "waiting" once the object is switched on again.
  isWaiting = false;
}

void VLRMovingObject::rotate() {
  if (rotatePingPong) {
    const double t = time().time;
    // Computed from absolute time, so no error builds up. At rotateSpeed 100 the sine's argument
    // grows by 1 per second: a full swing takes about 6.28 s and reaches 180 degrees to each side.
    const float swing = static_cast<float>(std::sin(t * rotateSpeed * 0.01)) * 180.f;
    thisTransform->setEulerAngles({0.f, 0.f, initialRotation + swing});
    return;
  }
  glm::vec3 e = thisTransform->eulerAngles();
  e.z += rotateSpeed * time().deltaTime;
  thisTransform->setEulerAngles(e);
}

glm::vec2 VLRMovingObject::targetOf(int index) const {
  return initialPosition + engine::at(waypoints, index, "waypoints").waypoint;
}

void VLRMovingObject::move() {
  const glm::vec2 target = targetOf(currentWaypoint);
  const glm::vec3 local = thisTransform->localPosition();
  const glm::vec2 at{local.x, local.y};
  // The exact comparison relies on the last step below assigning target itself rather than a
  // rounded sum.
  if (at != target) {
    const glm::vec2 delta = target - at;
    const float distance = glm::length(delta);
    const float step = moveSpeed * time().deltaTime;
    // At 10 units per second and a 0.02 s frame the step is 0.2: a target 0.15 away is reached
    // exactly, one 1 away is approached by a fifth.
    const glm::vec2 next = distance <= step ? target : at + delta * (step / distance);
    thisTransform->setLocalPosition({next.x, next.y, 0.f});
  } else if (!isWaiting) {
    isWaiting = true;
    const float waitTime = engine::at(waypoints, currentWaypoint, "waypoints").waitTime;
    // An object that is not reversed walks down the list: with three waypoints it visits 0, 2, 1,
    // 0, jumping from 0 to 2.
    startRoutine(WaitAtWaypoint(isReverse ? 1 : -1, waitTime));
  }
}

engine::Routine VLRMovingObject::WaitAtWaypoint(int step, float waitTime) {
  co_await engine::waitSeconds(waitTime);
  currentWaypoint += step;
  // Cast before subtracting, so an empty list gives -1 and the jump below is skipped.
  const int last = static_cast<int>(waypoints.size()) - 1;
  bool wrapped = false;
  if (currentWaypoint > last) {
    currentWaypoint = 0;
    wrapped = true;
  } else if (currentWaypoint < 0) {
    currentWaypoint = last;
    wrapped = true;
  }
  // Past either end of the list the object jumps to the other end instead of travelling.
  if (wrapped && last >= 0) {
    const glm::vec2 target = targetOf(currentWaypoint);
    thisTransform->setLocalPosition({target.x, target.y, 0.f});
  }
  // Cleared after any jump, so the next move() already finds the object at the new target and
  // starts that waypoint's wait.
  isWaiting = false;
}

void VLRMovingObject::describe(engine::TypeInfo<VLRMovingObject>& t) {
  t.name("VLRMovingObject", "Velorra")
      .state("thisTransform", &VLRMovingObject::thisTransform)
      .state("initialPosition", &VLRMovingObject::initialPosition)
      .state("initialRotation", &VLRMovingObject::initialRotation)
      .field("waypoints", &VLRMovingObject::waypoints)
      .state("currentWaypoint", &VLRMovingObject::currentWaypoint)
      .state("isWaiting", &VLRMovingObject::isWaiting)
      .field("moveSpeed", &VLRMovingObject::moveSpeed, 0.f, 1e4f)
      .field("rotateSpeed", &VLRMovingObject::rotateSpeed, -1e6f, 1e6f)
      .field("rotatePingPong", &VLRMovingObject::rotatePingPong)
      .field("reverseChance", &VLRMovingObject::reverseChance, 0.f, 1.f)
      .state("isReverse", &VLRMovingObject::isReverse);
}

}  // namespace Velorra

#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/enemies/Waypoint.h"

namespace Velorra {

// Moves its object through waypoints (offsets from where it starts) and spins it or swings it
// like a pendulum. On a kinematic body it is a moving platform: the body follows the object.
class VLRMovingObject : public engine::Component {
 public:
  std::vector<Types::Waypoint> waypoints;
  // World units per second.
  float moveSpeed = 10.f;
  // Degrees per second for a spin; for a pendulum, the swing rate (period 628 / rotateSpeed s).
  // 0: no rotation.
  float rotateSpeed = 0.f;
  bool rotatePingPong = false;
  // Chance from 0 to 1, drawn on the first frame, that the object runs reversed (up the list,
  // rotation negated).
  float reverseChance = 0.f;

  void onFirstFrame() override;
  void onFrame() override;
  void onDeactivate() override;

  static void describe(engine::TypeInfo<VLRMovingObject>& t);

 private:
  engine::Routine WaitAtWaypoint(int step, float waitTime);
  glm::vec2 targetOf(int index) const;
  void rotate();
  void move();

  engine::Ref<engine::SceneObject> thisTransform;
  glm::vec2 initialPosition{0.f};
  float initialRotation = 0.f;
  int currentWaypoint = 0;
  bool isWaiting = false;
  bool isReverse = false;
};

}  // namespace Velorra

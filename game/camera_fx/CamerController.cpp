/*
 * Polls the keys each frame and shifts the object by speed times the frame's time, testing world x
 * against the limits while moving along the object's own axis.
 */
#include "game/camera_fx/CamerController.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"

void CamerController::onFirstFrame() { cameraX = object().position().x; }

void CamerController::onFrame() {
  auto& input = world().require<engine::InputState>();
  // At speed 5 and a 0.02 s frame the step is 0.1, so a pan can end up to one step past its limit.
  float step = speed * time().deltaTime;
  // Moves along the object's own axes; the limit is tested before the move.
  if (input.getKey("right") && object().position().x < clampRight)
    object().setPosition(object().position() + object().rotation() * glm::vec3(step, 0.f, 0.f));
  // A separate test, not an else: with both keys held between the limits, the two steps cancel
  // out.
  if (input.getKey("left") && object().position().x > clampLeft)
    object().setPosition(object().position() + object().rotation() * glm::vec3(-step, 0.f, 0.f));
  if (input.getKey("space")) log().info("cameraX " + std::to_string(cameraX));
}

void CamerController::describe(engine::TypeInfo<CamerController>& t) {
  t.name("CamerController")
      .field("speed", &CamerController::speed)
      .field("clampLeft", &CamerController::clampLeft)
      .field("clampRight", &CamerController::clampRight)
      .state("cameraX", &CamerController::cameraX);
}

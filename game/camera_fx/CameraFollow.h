#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/player/PlayerControl.h"

// Keeps the hero in view: eases the camera towards the hero once it leaves a dead zone around
// the camera, and keeps the camera inside a rectangle. Vertically it follows where the hero
// stands rather than the top of its jumps.
class CameraFollow : public engine::Component {
 public:
  // Half-size of the dead zone, world units.
  float xMargin = 1.f;
  float yMargin = 1.f;
  // Catch-up rates, per second.
  float xSmooth = 8.f;
  float ySmooth = 8.f;
  // Bounds of the camera position.
  glm::vec2 maxXAndY{0.f};
  glm::vec2 minXAndY{0.f};
  // While the hero is in the air above the height it last stood at, follow that height
  // instead: a jump does not lift the view (and the ground out of it); a fall is followed.
  bool steadyInJumps = true;

  CameraFollow() {
    player.setLabel("player");
    control.setLabel("control");
  }
  void onCreate() override;
  void onPhysicsStep() override;
  // One tracking step.
  void TrackPlayer();

  static void describe(engine::TypeInfo<CameraFollow>& t);

 private:
  bool CheckXMargin() const;
  bool CheckYMargin() const;
  // The height the camera follows: the hero's, or its footing's during a jump.
  float followedY();

  engine::Ref<engine::SceneObject> player;
  engine::Ref<PlayerControl> control;
  float targetY = 0.f;
  bool hasFooting = false;
  float footingY = 0.f;
};

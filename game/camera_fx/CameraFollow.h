#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Keeps the hero in view: eases the camera towards the hero once it leaves a dead zone around
// the camera, and keeps the camera inside a rectangle.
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

  CameraFollow() { player.setLabel("player"); }
  void onCreate() override;
  void onPhysicsStep() override;
  // One tracking step.
  void TrackPlayer();

  static void describe(engine::TypeInfo<CameraFollow>& t);

 private:
  bool CheckXMargin() const;
  bool CheckYMargin() const;

  engine::Ref<engine::SceneObject> player;
};

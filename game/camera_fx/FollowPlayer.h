#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Pins its object to the hero at a fixed offset, every frame, without easing.
class FollowPlayer : public engine::Component {
 public:
  glm::vec3 offset{0.f};

  FollowPlayer() { player.setLabel("player"); }
  void onCreate() override;
  void onFrame() override;

  static void describe(engine::TypeInfo<FollowPlayer>& t);

 private:
  engine::Ref<engine::SceneObject> player;
};

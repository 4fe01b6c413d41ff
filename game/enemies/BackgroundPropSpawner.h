#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// Sends decorative props (a template with a 2D rigid body) across the background at random
// waits, heights, directions and speeds, and removes each once it has left the stretch
// [leftSpawnPosX - 0.5, rightSpawnPosX + 0.5].
class BackgroundPropSpawner : public engine::Component {
 public:
  engine::TemplateRef backgroundProp;
  // World x of the stretch's edges: props start at one and end past the other.
  float leftSpawnPosX = 0.f;
  float rightSpawnPosX = 0.f;
  // World y range of a prop.
  float minSpawnPosY = 0.f;
  float maxSpawnPosY = 0.f;
  // Wait before each prop, seconds (the minimum more than 0).
  float minTimeBetweenSpawns = 0.f;
  float maxTimeBetweenSpawns = 0.f;
  // Prop speed range, world units per second (the minimum more than 0).
  float minSpeed = 0.f;
  float maxSpeed = 0.f;

  // How far past an edge a prop goes before it is removed.
  static constexpr float kEdgeMargin = 0.5f;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;
  // One prop: waits, sends it, starts the next one's wait and follows it until it is gone.
  engine::Routine Spawn();

  static void describe(engine::TypeInfo<BackgroundPropSpawner>& t);
};

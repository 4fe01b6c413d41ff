#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/LayBombs.h"

// A laid bomb: after its fuse it kills every enemy within its radius, pushes their bodies away
// from the blast, plays the scene's explosion effect and removes itself. Only a bomb at the top
// of the scene goes off; one placed under another object stays a prop.
class Bomb : public engine::Component {
 public:
  // Blast radius, world units.
  float bombRadius = 10.f;
  // Strength of the push given to each enemy body in the blast.
  float bombForce = 100.f;
  // Seconds of game time from the first frame to the blast.
  float fuseTime = 1.5f;
  // Spawned at the blast point.
  engine::TemplateRef explosion;

  Bomb();
  void onCreate() override;
  void onFirstFrame() override;
  // The blast (called by the fuse).
  void Explode();

  static void describe(engine::TypeInfo<Bomb>& t);

 private:
  engine::Routine fuse();

  engine::Ref<LayBombs> layBombs;
  engine::Ref<engine::ParticleSystem> explosionFX;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/World.h"

// A projectile's burst: the effect at the projectile's position, turned by a random angle
// in [0, 360] degrees about the view axis.
class Burst {
 public:
  static void spawn(engine::Component& projectile, const engine::TemplateRef& effect) {
    float degrees = projectile.random().range(0.f, 360.f);
    projectile.world().spawn(effect, projectile.object().position(), engine::quatFromEuler({0.f, 0.f, degrees}));
  }
};

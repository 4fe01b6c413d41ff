#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

// A support weapon: while on, it fires a projectile along world x and y on whole-second
// boundaries of game time, every TimeShot seconds. It neither aims nor faces.
class SentryGun : public engine::Component {
 public:
  // Projectile template with a 2D rigid body.
  engine::TemplateRef rocket;
  // Velocity given to each projectile, world units per second.
  float speed = 20.f;
  float speedY = 0.f;
  // Seconds between shots; below 1 it fires every frame.
  int TimeShot = 0;

  void onFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<SentryGun>& t);

 private:
  void fire();

  // Game time, in whole seconds, at or after which the next shot goes.
  int nextUpdate = 1;
};

/*
 * Launches the body once, at speed along the object's right axis reduced to x and y; a negative
 * speed sends it backwards.
 */
#include "game/player/BulletPew.h"

#include "engine/core/SceneObject.h"
#include "engine/physics2d/Rigidbody2D.h"

void BulletPew::onFirstFrame() {
  glm::vec3 facing = object().right();
  rb->setVelocity(glm::vec2(facing.x, facing.y) * speed);
}

void BulletPew::describe(engine::TypeInfo<BulletPew>& t) {
  t.name("BulletPew")
      .field("speed", &BulletPew::speed, -engine::Rigidbody2D::kMaxContentSpeed, engine::Rigidbody2D::kMaxContentSpeed)
      .field("rb", &BulletPew::rb);
}

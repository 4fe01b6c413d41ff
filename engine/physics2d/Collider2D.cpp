/*
 * Ties a collider to the physics world: activation adds it, deactivation and destruction remove
 * it, and later changes are passed on from here. The world and fixture pointers can be null, so
 * each is tested before use.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/physics2d/FixtureBuilder.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

void Collider2D::onCheck(ContentCheck& check) const {
  // The nearest body on the object or a parent, else a static body of its own at the object.
  const SceneObject* bodyObject = &object();
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (o->getComponent<Rigidbody2D>()) {
      bodyObject = o;
      break;
    }
  if (std::string problem = FixtureBuilder::outlineProblem(*this, *bodyObject); !problem.empty())
    check.error(*this, outlineField(), problem);
}

void Collider2D::onActivate() {
  if (PhysicsWorld2D* p = world().service<PhysicsWorld2D>()) p->addCollider(*this);
}

void Collider2D::onDeactivate() {
  if (physics_) physics_->removeCollider(*this, false);
}

Collider2D::~Collider2D() {
  if (physics_) physics_->removeCollider(*this, true);
}

void Collider2D::setTrigger(bool trigger) {
  // Stored even without a fixture, because the flag is read again whenever one is built.
  isTrigger = trigger;
  if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::refresh() {
  if (physics_) physics_->refreshCollider(*this);
}

bool Collider2D::overlapPoint(const glm::vec2& point) const {
  // Without a fixture, as when the outline was refused, no point counts as inside.
  return fixture_ && fixture_->TestPoint(b2Vec2(point.x, point.y));
}

}  // namespace engine

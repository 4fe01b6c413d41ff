/*
 * Ties a collider's life to the world's 3D physics. The first activation that finds the service
 * keeps it, and later ones go straight to enabling. Deactivation disables the collider, and
 * destruction removes it.
 */
#include "engine/physics3d/Collider3D.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics3d/KinematicBody3D.h"
#include "engine/physics3d/PhysicsWorld3D.h"

namespace engine {

Collider3D::Collider3D() = default;

Collider3D::~Collider3D() {
  if (physics_) physics_->remove(*this);
}

void Collider3D::onActivate() {
  if (!physics_) {
    physics_ = world().service<PhysicsWorld3D>();
    if (!physics_) {
      // Only test and tool worlds lack one (every game session has it): a warning, once.
      if (!reportedNoWorld_)
        log().add(Log::Severity::Warning,
                  typeName() + " on '" + object().path() + "': this world has no 3D physics; no contacts",
                  object().path(), typeName());
      reportedNoWorld_ = true;
      return;
    }
  }
  physics_->enable(*this);
}

void Collider3D::onDeactivate() {
  if (physics_) physics_->disable(*this);
}

void Collider3D::setTrigger(bool trigger) {
  if (trigger == isTrigger) return;
  isTrigger = trigger;
  // The flag is already changed here, so enabling again runs with the new value; a collider out of
  // contacts just stores it.
  if (physics_ && inContacts_) {
    physics_->disable(*this);
    physics_->enable(*this);
  }
}

}  // namespace engine

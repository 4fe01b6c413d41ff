#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class KinematicBody3D;
class PhysicsWorld3D;

// The base of the 3D colliders: a shape that follows its object's position, rotation and scale
// and whose layer is the object's layer. Solid contacts are reported (Component::onContact3D)
// for pairs in which at least one collider belongs to a KinematicBody3D (on its object or a
// parent); two colliders without one never meet. The collision object and shape are made on the
// first activation and kept: switching the object off only takes them out of the contacts, so
// a pooled object switched on and off allocates nothing.
class Collider3D : public Component {
 public:
  // Centre of the shape relative to the object, in local units.
  glm::vec3 center{0.f};
  // A trigger takes part in no solid contact: what moves through it passes.
  bool isTrigger = false;

  Collider3D();
  ~Collider3D() override;
  void onActivate() override;
  void onDeactivate() override;

  // Switches the trigger flag at run time.
  void setTrigger(bool trigger);
  // The KinematicBody3D this collider moves with (taken when it was switched on), or nullptr.
  KinematicBody3D* attachedBody() const { return body_; }
  // Layer index used for filtering (the object's layer when it was switched on).
  int physicsLayer() const { return layer_; }
  // Whether the collider takes part in contacts now.
  bool isInContacts() const { return inContacts_; }
  // Unique per collider, in order of first activation.
  uint64_t serial() const { return serial_; }

 protected:
  // The shape, made once on the first activation.
  virtual std::unique_ptr<btCollisionShape> makeShape() const = 0;
  // Fits the shape to the settings and the object's world scale (absolute values).
  virtual void fitShape(btCollisionShape& shape, const glm::vec3& scale) const = 0;

 private:
  friend class PhysicsWorld3D;
  PhysicsWorld3D* physics_ = nullptr;
  KinematicBody3D* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> collisionObject_;
  std::size_t listIndex_ = 0;
  uint64_t serial_ = 0;
  int layer_ = 0;
  bool inContacts_ = false;
  bool reportedNoWorld_ = false;
  // Placement last given to the collision world (change detection).
  bool placed_ = false;
  glm::vec3 placedPosition_{0.f}, placedScale_{1.f};
  glm::quat placedRotation_{1.f, 0.f, 0.f, 0.f};
};

// Registers the fields shared by every 3D collider type.
template <class T>
void describeCollider3DFields(TypeInfo<T>& t) {
  t.field("center", &T::center).field("isTrigger", &T::isTrigger);
}

}  // namespace engine

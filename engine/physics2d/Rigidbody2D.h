#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics2d/ChainVersions.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: applied over the next step and divided by the mass. Impulse: an instant change of
// momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A 2D rigid body. It moves its object after every physics step; moving the object by code
// moves the body before the next one. A kinematic body whose object code moves (a moving
// platform) is instead carried there by velocity, so what stands on it rides along. Colliders on its object and
// children (down to the next body) belong to it.
class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // Mass in kilograms, unless useAutoMass takes it from the colliders' density and area.
  float mass = 1.f;
  bool useAutoMass = false;
  float gravityScale = 1.f;
  float linearDrag = 0.f;
  float angularDrag = 0.05f;
  bool fixedRotation = false;
  // Continuous collision against other moving bodies (fast projectiles).
  bool isBullet = false;
  bool canSleep = true;
  // Velocity when the body is created, world units per second.
  glm::vec2 velocity{0.f};
  // Angular velocity when the body is created, degrees per second.
  float angularVelocity = 0.f;

  void onActivate() override;
  void onDeactivate() override;
  ~Rigidbody2D() override;

  glm::vec2 getVelocity() const;
  void setVelocity(const glm::vec2& v);
  // Degrees per second, counter-clockwise.
  float getAngularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // Force mode: applied over the next step (scaled by the step and the mass). Impulse mode:
  // applied at once.
  void addForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // The mass the simulation uses (kilograms).
  float getMass() const;
  void setMass(float kilograms);
  void setGravityScale(float scale);
  void setBodyType(RigidbodyType2D type);
  void setFixedRotation(bool fixed);
  // Position of the body's origin in the world.
  glm::vec2 position() const;
  bool isAwake() const;
  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  b2Body* body() const { return body_; }

  void dumpExtra(nlohmann::json& out) const override;
  static void describe(TypeInfo<Rigidbody2D>& t);

 private:
  friend class PhysicsWorld2D;
  PhysicsWorld2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  std::size_t listIndex_ = 0;
  ChainVersions synced_;  // placement last given to the physics
  float writtenAngle_ = 0.f;
  // A kinematic body whose object code moved is carried after it by velocity until it is there
  // (PhysicsWorld2D::follow); its own velocity waits meanwhile.
  bool following_ = false;
  glm::vec2 ownVelocity_{0.f};
  float ownAngularVelocity_ = 0.f;
  bool checkedColliders_ = false;
};

}  // namespace engine

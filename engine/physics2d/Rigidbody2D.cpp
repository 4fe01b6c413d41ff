/*
 * Passes a body's settings, velocities and forces between the component and its Box2D body. A
 * velocity lives in one of three places: the public field while there is no body, the Box2D body
 * while there is one, and the own values while the body follows its object. The velocity setters
 * write to whichever applies, and deactivation copies the current value back to the fields before
 * the body is removed. Angular velocity is in degrees here and in radians in Box2D.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

void Rigidbody2D::onActivate() {
  if (PhysicsWorld2D* p = world().service<PhysicsWorld2D>()) p->addBody(*this);
}

void Rigidbody2D::onDeactivate() {
  if (physics_) {
    // Keep what the body was doing for when it comes back.
    velocity = following_ ? ownVelocity_ : getVelocity();
    // Both velocities are read before removeBody, because the getters take them from the Box2D
    // body. While following, that body holds the speed that chases the object, so the own values
    // are kept instead.
    angularVelocity = following_ ? ownAngularVelocity_ : getAngularVelocity();
    following_ = false;
    physics_->removeBody(*this, false);
  }
}

Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->removeBody(*this, true);
}

// While following, this is the speed that carries the body to its object, so a value just given to
// setVelocity does not show here.
glm::vec2 Rigidbody2D::getVelocity() const {
  if (!body_) return velocity;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(const glm::vec2& v) {
  if (!PhysicsWorld2D::accepts(*this, "velocity", {v.x, v.y})) return;
  if (following_)
    ownVelocity_ = v;
  else if (body_)
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
  else
    velocity = v;
}

float Rigidbody2D::getAngularVelocity() const {
  return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!PhysicsWorld2D::accepts(*this, "angular velocity", {degreesPerSecond})) return;
  if (following_)
    ownAngularVelocity_ = degreesPerSecond;
  else if (body_)
    body_->SetAngularVelocity(glm::radians(degreesPerSecond));
  else
    angularVelocity = degreesPerSecond;
}

void Rigidbody2D::addForce(const glm::vec2& force, ForceMode2D mode) {
  if (!body_) return;  // a body out of play takes no forces
  if (!PhysicsWorld2D::accepts(*this, mode == ForceMode2D::Force ? "force" : "impulse", {force.x, force.y})) return;
  // The last argument wakes a sleeping body, which would otherwise ignore the push.
  if (mode == ForceMode2D::Force)
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  else
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  if (!PhysicsWorld2D::accepts(*this, "torque", {torque})) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyTorque(torque, true);
  else
    body_->ApplyAngularImpulse(torque, true);
}

// Box2D gives bodies that are not dynamic a mass of zero, so a kinematic body whose mass field is
// 5 reports that 5.
float Rigidbody2D::getMass() const {
  if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass;
}

void Rigidbody2D::setMass(float kilograms) {
  // A negated range test, so that NaN, for which both comparisons are false, is refused too.
  if (!(kilograms >= PhysicsWorld2D::kSmallestMass && kilograms <= PhysicsWorld2D::kLargestMass)) {
    world().log.add(Log::Severity::Error,
                    "Rigidbody2D on '" + object().path() +
                        "': " + outOfRange(kilograms, PhysicsWorld2D::kSmallestMass, PhysicsWorld2D::kLargestMass) +
                        " as the mass; refused",
                    object().path(), typeName());
    return;
  }
  mass = kilograms;
  useAutoMass = false;
  if (physics_) physics_->refreshMass(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
  if (!PhysicsWorld2D::accepts(*this, "gravity scale", {scale})) return;
  gravityScale = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  bodyType = type;
  if (!body_) return;
  if (following_) {
    // Only a kinematic body follows its object: any other takes its own velocity back.
    following_ = false;
    body_->SetLinearVelocity(b2Vec2(ownVelocity_.x, ownVelocity_.y));
    // An own value of 90 degrees per second goes in as about 1.57 radians.
    body_->SetAngularVelocity(glm::radians(ownAngularVelocity_));
  }
  body_->SetType(type == RigidbodyType2D::Static      ? b2_staticBody
                 : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                      : b2_dynamicBody);
  // Box2D recomputes the mass from the fixtures' densities when the type changes, so the mass
  // settings have to be applied again after SetType.
  if (physics_) physics_->refreshMass(*this);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
  fixedRotation = fixed;
  if (body_) body_->SetFixedRotation(fixed);
  // SetFixedRotation recomputes the mass in the same way, so this must follow it.
  if (physics_) physics_->refreshMass(*this);
}

glm::vec2 Rigidbody2D::position() const {
  if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
  glm::vec3 p = object().position();
  return {p.x, p.y};
}

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::dumpExtra(nlohmann::json& out) const {
  glm::vec2 v = getVelocity();
  out["currentVelocity"] = {v.x, v.y};
  out["simulated"] = body_ != nullptr;
}

void Rigidbody2D::describe(TypeInfo<Rigidbody2D>& t) {
  t.name("Rigidbody2D")
      .field("bodyType", &Rigidbody2D::bodyType)
      .field("mass", &Rigidbody2D::mass, PhysicsWorld2D::kSmallestMass, PhysicsWorld2D::kLargestMass)
      .field("useAutoMass", &Rigidbody2D::useAutoMass)
      .field("gravityScale", &Rigidbody2D::gravityScale, -1e6f, 1e6f)
      .field("linearDrag", &Rigidbody2D::linearDrag, 0.f, 1e6f)
      .field("angularDrag", &Rigidbody2D::angularDrag, 0.f, 1e6f)
      .field("fixedRotation", &Rigidbody2D::fixedRotation)
      .field("isBullet", &Rigidbody2D::isBullet)
      .field("canSleep", &Rigidbody2D::canSleep)
      .field("velocity", &Rigidbody2D::velocity)
      .field("angularVelocity", &Rigidbody2D::angularVelocity, -PhysicsWorld2D::kLargestValue,
             PhysicsWorld2D::kLargestValue);
}

}  // namespace engine

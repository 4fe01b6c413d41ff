#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/ServiceRegistration.h"
#include "engine/core/Subsystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/KinematicTriggers.h"
#include "engine/physics2d/PhysicsQueries2D.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class World;

// The 2D physics of a world, on Box2D. Registers itself as the world's PhysicsWorld2D service
// (world.service<PhysicsWorld2D>()) and subsystem; every physics step it moves
// changed objects' bodies, steps the simulation, moves the objects of moving bodies and then
// delivers trigger entries and exits and collisions to the components of both objects. Triggers
// meet kinematic bodies too (KinematicTriggers), not only dynamic ones.
// Layers filter contacts through the project's collision matrix and select what queries see.
class PhysicsWorld2D final : public Subsystem, public PhysicsQueries2D {
 public:
  // Takes gravity from the world's project settings and registers itself with the world.
  explicit PhysicsWorld2D(World& world);
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // What the simulation takes: positions, velocities, forces, torques and gravity up to
  // kLargestValue either way, masses from kSmallestMass to kLargestMass (kilograms), outlines
  // up to kLargestExtent from their body. Box2D stops the process on a number that is not
  // finite, and sums past these overflow to one; a value past them is refused with one error
  // line and the body keeps what it had.
  static constexpr float kLargestValue = 1e9f;
  static constexpr float kSmallestMass = 1e-6f, kLargestMass = 1e9f;
  static constexpr float kLargestExtent = 1e5f;
  // Whether every number of `values` is finite and within kLargestValue; otherwise logs one error
  // naming `what` and the object of `at`, and returns false.
  static bool accepts(const Component& at, const char* what, std::initializer_list<float> values);
  // A kinematic body following its object jumps there instead when the velocity would carry it
  // more than this far (world units) or turn it more than kFollowTurn (radians) in one step:
  // a waypoint path that wraps to its first point does not fling what stands on it.
  static constexpr float kFollowJump = 1.f, kFollowTurn = 1.5f;
  // A dynamic body touching a moving kinematic body with a contact normal at least this far up
  // (the cosine of about 45 degrees) stands on it and moves with it for the step, over its own
  // velocity, which it gets back after the step: riders need no friction and keep control.
  static constexpr float kStandingNormal = 0.7f;

  int velocityIterations = 8;
  int positionIterations = 3;

  // Where the steps' time goes, for benchmarks. Nothing is timed while `enabled` is false.
  struct StepTiming {
    bool enabled = false;
    long steps = 0;
    double stepSeconds = 0.0;      // inside b2World::Step, our callbacks from it included
    double callbackSeconds = 0.0;  // in our contact listener and filter while Box2D steps
    long callbacks = 0;            // how many of those calls were timed
    // Box2D's own share of the steps: the time inside Step less our callbacks.
    double box2dSeconds() const { return stepSeconds - callbackSeconds; }
  };
  StepTiming timing;
  void setGravity(const glm::vec2& g);
  glm::vec2 gravity() const;

  // Mask of the named layers. A name that is not a project layer is reported once in the log
  // and adds nothing to the mask.
  uint32_t layerMask(const std::vector<std::string>& names);
  uint32_t layerMask(const std::string& name) { return layerMask(std::vector<std::string>{name}); }

  // One collider's outline as the physics world holds it, in world units.
  struct Outline {
    const Collider2D* collider = nullptr;
    bool isTrigger = false;
    ColliderShape2D shape;  // points (or the circle's centre) in world space
  };
  // The outline of every collider in the simulation, for drawing (the debug view).
  std::vector<Outline> outlines() const;

  // Moves the bodies of objects that code has moved since the last step (done before each step).
  void syncTransforms(float dt = 0.f);
  // One step of `dt` seconds (the world calls it).
  void physicsStep(float dt) override;
  void sceneUnloading() override;
  void sceneLoaded() override;

  b2World& box2d() { return *b2_; }
  World& world() const { return world_; }

  // Component registration (Rigidbody2D and Collider2D call these).
  void addBody(Rigidbody2D& body);
  void removeBody(Rigidbody2D& body, bool silent);
  void addCollider(Collider2D& collider);
  void removeCollider(Collider2D& collider, bool silent);
  // Rebuilds a collider whose settings changed.
  void refreshCollider(Collider2D& collider);
  void refreshMass(Rigidbody2D& body);

 private:
  class Listener;
  class Filter;
  struct Event {
    enum Kind : uint8_t { TriggerEnter, TriggerExit, Collision } kind;
    Ref<Collider2D> a, b;
    glm::vec2 point{0.f}, normal{0.f}, relativeVelocity{0.f};
  };

  void attach(Collider2D& c, Rigidbody2D* owner);
  void detach(Collider2D& c);
  // A kinematic body whose object code moved (`moved`: since the last step) gets the velocities
  // that bring it to the object's placement by the end of the current frame: one frame behind,
  // at the object's own pace, so friction and contacts carry what stands on it. Once there it
  // is placed exactly and moves by its own velocity again; a jump is placed at once.
  void follow(Rigidbody2D& body, float dt, bool moved);
  // Gives every body standing on a moving kinematic body that body's velocity for the step.
  void carryRiders();
  // Follows a collider's object after it moved or scaled.
  void reshape(Collider2D& c);
  void checkLayer(Collider2D& c);
  Rigidbody2D* nearestBody(const SceneObject& o) const;
  void dispatch();
  void deliver(Collider2D& receiver, Collider2D& other, const Event& e);
  // Turns the kinematic pairs' changes into events (none while events are suppressed).
  void recordKinematicChanges();
  void reportOnce(const std::string& key, const std::string& message);

  World& world_;
  std::unique_ptr<b2World> b2_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> statics_;
  std::vector<Event> events_;
  std::vector<Event> dispatching_;
  struct Carried {
    b2Body* rider;
    glm::vec2 velocity;
  };
  std::vector<Carried> carried_;
  KinematicTriggers kinematicTriggers_;
  std::vector<KinematicTriggers::Change> kinematicChanges_;
  std::set<std::string> reported_;
  uint64_t nextSerial_ = 1;
  bool suppressEvents_ = false;
  bool timingStep_ = false;  // inside a timed b2World::Step
  ServiceRegistration registration_;
};

// Angle of a rotation about the view axis, in radians.
float angleZ(const glm::quat& q);

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Contact.h"
#include "engine/core/Ref.h"
#include "engine/core/ServiceRegistration.h"
#include "engine/core/Subsystem.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionWorld;
class btDefaultCollisionConfiguration;

namespace engine {

class Collider3D;
class World;

// The 3D contacts of a world, on Bullet's collision world (no dynamics). Registers itself as the
// world's PhysicsWorld3D service and subsystem. Every physics step it places the colliders where
// their objects are, finds the contacts and delivers each solid contact once, when it begins, to
// the components of both objects (Component::onContact3D) with the first contact point and its
// normal. Layers filter pairs through the project's collision matrix.
class PhysicsWorld3D final : public Subsystem {
 public:
  explicit PhysicsWorld3D(World& world);
  ~PhysicsWorld3D() override;
  PhysicsWorld3D(const PhysicsWorld3D&) = delete;
  PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

  // Positions and sizes the collision world takes (world units either way); a collider placed
  // past it keeps its last placement, with one error line.
  static constexpr float kLargestValue = 1e7f;

  void physicsStep(float dt) override;

  // Colliders that have a collision object (switched on or off).
  std::size_t colliderCount() const { return colliders_.size(); }
  World& world() const { return world_; }

  // Collider3D calls these.
  void enable(Collider3D& collider);
  void disable(Collider3D& collider);
  void remove(Collider3D& collider);

 private:
  class Filter;
  // A pair of colliders by serial, smaller first.
  struct Pair {
    uint64_t a = 0, b = 0;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const = default;
  };
  struct Event {
    Ref<Collider3D> a, b;
    glm::vec3 pointOnA{0.f}, pointOnB{0.f}, normalOnB{0.f};
  };

  void place(Collider3D& c);
  void findContacts();
  void dispatch();
  void deliver(Collider3D& receiver, Collider3D& other, const glm::vec3& point, const glm::vec3& normal);
  void forgetPairsOf(const Collider3D& c);

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<btCollisionWorld> collisionWorld_;
  std::vector<Collider3D*> colliders_;
  // Pairs in contact after the last step and during this one (sorted), reused every step.
  std::vector<Pair> touching_, touchingNow_;
  std::vector<Event> events_, dispatching_;
  Contact3D contact_;
  uint64_t nextSerial_ = 1;
  ServiceRegistration registration_;
};

}  // namespace engine

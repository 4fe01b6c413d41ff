#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics2d/ChainVersions.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// The outline of a collider in its own object's local space (offset applied, object scale not).
struct ColliderShape2D {
  enum class Kind { Polygon, Circle, Edge, Chain };
  Kind kind = Kind::Polygon;
  std::vector<glm::vec2> points;  // polygon corners, edge or chain vertices
  glm::vec2 center{0.f};          // circles
  float radius = 0.f;             // circles
};

// The base of the 2D colliders. A collider belongs to the nearest active Rigidbody2D on its
// object or a parent; without one it stands still on a static body of its own. Its outline
// follows the object's scale (a negative scale mirrors it) and its layer is the object's layer.
class Collider2D : public Component {
 public:
  // Centre of the outline relative to the object, in local units.
  glm::vec2 offset{0.f};
  // A trigger reports entries and exits and blocks nothing.
  bool isTrigger = false;
  // Mass per area, used when the body computes its mass from its colliders.
  float density = 1.f;
  float friction = 0.4f;
  float bounciness = 0.f;

  void onActivate() override;
  void onDeactivate() override;
  ~Collider2D() override;

  // Switches the trigger flag at run time; contacts in progress carry on.
  void setTrigger(bool trigger);
  // Rebuilds the outline after its settings (size, points, offset, density) changed by code.
  void refresh();
  // The Rigidbody2D this collider belongs to, or nullptr when it stands on its own static body.
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  // Whether a world point lies inside the outline as the physics world holds it.
  bool overlapPoint(const glm::vec2& point) const;
  // Registration order: queries return colliders in this order.
  uint64_t serial() const { return serial_; }
  // Layer index used for filtering (the object's layer, or 0 when that is not a project layer).
  int physicsLayer() const { return layer_; }
  b2Fixture* fixture() const { return fixture_; }

  // The outline in local space; false when it cannot be built (e.g. too few points).
  virtual bool localShape(ColliderShape2D& out) const = 0;
  // The content field that sets the outline ("size", "radius", "points"), for errors.
  virtual const char* outlineField() const = 0;
  // The outline must get a fixture on the body it will belong to (size, scale and offset).
  void onCheck(ContentCheck& check) const override;

 private:
  friend class PhysicsWorld2D;
  friend class FixtureBuilder;
  PhysicsWorld2D* physics_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* body_ = nullptr;       // the body holding the fixture
  b2Body* ownStatic_ = nullptr;  // set when that body is this collider's own static body
  b2Fixture* fixture_ = nullptr;
  std::size_t listIndex_ = 0;  // in the owner's collider list or the world's static list
  uint64_t serial_ = 0;
  ChainVersions synced_;  // placement last given to the physics
  int layer_ = 0;
  int seenLayer_ = -1;
  bool registered_ = false;
  bool reportedShape_ = false;
  bool reportedLayer_ = false;
  std::vector<glm::vec2> builtPoints_;  // outline as built, in body space (change detection)
  float builtRadius_ = 0.f;
};

// Registers the fields shared by every collider type.
template <class T>
void describeColliderFields(TypeInfo<T>& t) {
  t.field("offset", &T::offset)
      .field("isTrigger", &T::isTrigger)
      .field("density", &T::density, 0.f, 1e6f)
      .field("friction", &T::friction, 0.f, 1e6f)
      .field("bounciness", &T::bounciness, 0.f, 1e6f);
}

}  // namespace engine

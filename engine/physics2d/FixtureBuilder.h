#pragma once

#include <string>

namespace engine {

class Collider2D;
class SceneObject;

// Makes the Box2D fixture of a collider: its local outline with offset, the object's scale
// (a negative scale mirrors it) and the object's place relative to the body, in the body's
// frame. An outline with no extent gets no fixture and one error line.
class FixtureBuilder {
 public:
  // (Re)builds the fixture of a collider that has a body.
  static void build(Collider2D& collider);
  // Brings the fixture in line with the collider's outline and placement after its object
  // moved or scaled; in place where the kind of shape allows, so contacts in progress carry
  // on (a mirrored enemy stays inside a trigger). False when nothing changed.
  static bool update(Collider2D& collider);
  // Why the collider would get no fixture on a body placed at `bodyObject` (its position and
  // angle), as build() would report it; empty when it would get one. For content checks.
  static std::string outlineProblem(const Collider2D& collider, const SceneObject& bodyObject);
};

}  // namespace engine

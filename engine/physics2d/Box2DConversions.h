#pragma once
#include <box2d/box2d.h>
#include <glm/vec2.hpp>

namespace engine {

class Collider2D;

// Between our vectors and Box2D's, and from a fixture to the collider that made it.
inline b2Vec2 toB2(const glm::vec2& v) { return {v.x, v.y}; }
inline glm::vec2 toGlm(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace engine

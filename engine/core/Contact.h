#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Component;
class SceneObject;

// What a component learns of a 2D trigger entry/exit or a collision: the other collider, its
// object and its tag, and for collisions the first contact point and normal.
struct Contact2D {
  Component* otherCollider = nullptr;
  SceneObject* otherObject = nullptr;
  std::string otherTag;
  glm::vec2 point{0.f};
  glm::vec2 normal{0.f};
  glm::vec2 relativeVelocity{0.f};
};

// A 3D contact (pooled bullets): the other object, the contact point and normal.
struct Contact3D {
  Component* otherCollider = nullptr;
  SceneObject* otherObject = nullptr;
  std::string otherTag;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
};

}  // namespace engine

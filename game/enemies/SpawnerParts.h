#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class ContentCheck;
class Random;
class SceneObject;
}  // namespace engine

// What the spawners, placers and background props share: picking and placing a template copy,
// starting the spawner's effects, and the rules their settings follow.
class SpawnerParts {
 public:
  // A template picked uniformly from `list` (an index in [0, size)); nullptr for an empty list
  // or an empty slot, which spawn nothing.
  static const engine::TemplateRef* pick(engine::Random& random, const std::vector<engine::TemplateRef>& list);
  // A copy of `templ` as a scene root at a world position and rotation; nullptr when it is empty.
  static engine::SceneObject* spawn(engine::Component& owner, const engine::TemplateRef* templ,
                                    const glm::vec3& position, const glm::quat& rotation);
  // Starts every particle system on the object and its active children.
  static void playParticles(engine::SceneObject& object);

  // Rule texts for TypeInfo::rule: "" when the value fits.
  static std::string positive(float value);
  static std::string notNegative(float value);
  static std::string notAbove(float min, float max, const char* maxName);

  // The check's warning for a template list that spawns nothing (empty or only empty slots).
  static void warnIfNothingToSpawn(engine::ContentCheck& check, const engine::Component& spawner, const char* field,
                                   const std::vector<engine::TemplateRef>& list);
};

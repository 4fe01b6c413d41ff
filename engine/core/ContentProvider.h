#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/LoadContext.h"

namespace engine {

class SceneObject;
class World;

// Where scenes and templates come from (the content loader implements it).
class ContentProvider {
 public:
  virtual ~ContentProvider() = default;
  virtual bool hasScene(const std::string& name) = 0;
  // Builds the scene's root objects, not yet in the world (no calls made). Returns false (error
  // logged) when the file does not load.
  virtual bool stageScene(World& world, const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots) = 0;
  virtual bool hasTemplate(const std::string& name) = 0;
  // Builds a copy of a template, not yet in the world; nullptr (error logged) on failure.
  virtual std::unique_ptr<SceneObject> stageTemplate(World& world, const std::string& name) = 0;
  // Empty when the content holds exactly one asset of `kind` called `name`; otherwise what is
  // wrong with the name (see LoadContext::assetProblem).
  virtual std::string assetProblem(AssetKind kind, const std::string& name) = 0;
};

}  // namespace engine

#pragma once
#include <string>

namespace engine {

class SceneObject;
class World;

// What a field reader may ask of the file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual World& world() = 0;
  // The object at `path` inside the file ("Canvas/Panel"), or nullptr.
  virtual SceneObject* resolveObject(const std::string& path) = 0;
  // Whether a template of this name exists in the content.
  virtual bool hasTemplate(const std::string& name) = 0;
};

}  // namespace engine

#pragma once
#include <string>

namespace engine {

class SceneObject;
class World;

// The kinds of content that fields name: the content loader indexes every one of them by name
// without loading it.
enum class AssetKind { Template, Sprite, AnimationClip, AnimatorController };

// "template", "sprite", "animation clip", "animator controller".
const char* assetKindName(AssetKind kind);

// What a field reader may ask of the file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual World& world() = 0;
  // The object at `path` inside the file ("Canvas/Panel"), or nullptr.
  virtual SceneObject* resolveObject(const std::string& path) = 0;
  // Empty when the content holds exactly one asset of `kind` called `name`; otherwise what is
  // wrong ("unknown sprite 'x'", or the two files that both define it).
  virtual std::string assetProblem(AssetKind kind, const std::string& name) = 0;
};

}  // namespace engine

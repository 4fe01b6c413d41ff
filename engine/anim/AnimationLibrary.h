#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ServiceRegistration.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Log;
class World;

// Clips and animator controllers by name, read once from the content folder's animations/
// (`<name>.anim.json`, `<name>.controller.json`, in any subfolder). Registers itself as
// the world's AnimationLibrary service so components find it. A file that does not load is
// logged once, naming it. When the world has content, the assets a clip's keys name (sprites)
// and the clips a controller's states name must be in it, and a controller loads its clips
// with it.
class AnimationLibrary final : public Subsystem {
 public:
  // `root`: the content folder (empty: in-memory only). Registers itself with `world`.
  AnimationLibrary(World& world, std::string root);
  ~AnimationLibrary() override;

  // Null (logged once) when the clip does not exist or does not load.
  const AnimationClip* clip(const std::string& name);
  const AnimatorController* controller(const std::string& name);
  bool hasClip(const std::string& name);

  // In-memory content (tests); replaces a file of the same name. Throws ContentError.
  void addClipText(const std::string& name, const std::string& json);
  void addControllerText(const std::string& name, const std::string& json);

 private:
  std::string pathOf(const std::string& name, const char* suffix) const;
  void reportOnce(const std::string& key, const std::string& message);

  World& world_;
  std::string root_;
  std::map<std::string, std::unique_ptr<AnimationClip>> clips_;
  std::map<std::string, std::unique_ptr<AnimatorController>> controllers_;
  std::set<std::string> failed_;
  ServiceRegistration registration_;
};

}  // namespace engine

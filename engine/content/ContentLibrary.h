#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentProvider.h"
#include "engine/core/ProjectSettings.h"

namespace engine {

class Log;
class SceneObject;
class World;

// The game's content folder: project.json, scenes/*.json and templates/*.json (found in any
// subfolder by file name). Files are parsed once and checked against the component reflection
// when built; a file that does not fit is rejected with the file, object path, component and
// field named.
class ContentLibrary final : public ContentProvider {
 public:
  // `root` is the content folder (the one holding project.json).
  explicit ContentLibrary(std::string root);

  const std::string& root() const { return root_; }
  // Reads project.json into `settings`; false with *error set when it does not load.
  bool loadProject(ProjectSettings& settings, std::string* error);
  // The whole project.json as read (input bindings and other sections), null before loadProject.
  const nlohmann::json& projectJson() const { return project_; }

  // Adds an in-memory scene or template (tests); replaces a file of the same name.
  void addSceneText(const std::string& name, const std::string& json);
  void addTemplateText(const std::string& name, const std::string& json);

  bool hasScene(const std::string& name) override;
  bool stageScene(World& world, const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots) override;
  bool hasTemplate(const std::string& name) override;
  std::unique_ptr<SceneObject> stageTemplate(World& world, const std::string& name) override;

  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;
  // Builds every scene and template without running anything; returns one line per problem.
  std::vector<std::string> checkAll(World& world);

  // Parses JSON text; on failure throws ContentError naming `file` with the line and column.
  static nlohmann::json parseJson(const std::string& text, const std::string& file);

 private:
  struct Source {
    std::string file;  // path for messages
    std::string text;  // in-memory text, or empty to read `file`
    bool loaded = false;
    nlohmann::json doc;
  };
  const nlohmann::json& document(Source& source);
  void index();

  std::string root_;
  nlohmann::json project_;
  std::map<std::string, Source> scenes_;
  std::map<std::string, Source> templates_;
  int templateDepth_ = 0;
  friend class SceneBuilder;
};

}  // namespace engine

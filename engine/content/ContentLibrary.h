#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentProvider.h"
#include "engine/core/LoadContext.h"
#include "engine/core/ProjectSettings.h"

namespace engine {

class Log;
class SceneObject;
class World;

// The game's content folder: project.json, scenes/*.json and templates/*.json (found in any
// subfolder by file name). Files are parsed once and checked against the component reflection
// when built; a file that does not fit is rejected with the file, object path, component and
// field named. It also indexes, without loading them, the names fields refer to: the sprites of
// sprites/sprites.json (each SVG is parsed and its size checked, not drawn) and the clips (*.anim.json) and controllers
// (*.controller.json) under animations/. A name defined twice (two files of one name in different folders, a sprite
// listed twice) is a content error, and so is every field that names it.
//
// Limits, each a content error naming the file and object where it is reached: one scene load or
// template spawn builds at most kMaxObjectsPerLoad objects (templates inside it included), objects
// nest at most kMaxNestingDepth levels (counted through template instances), and templates
// contain templates at most kMaxTemplateDepth deep.
class ContentLibrary final : public ContentProvider {
 public:
  static constexpr int kMaxObjectsPerLoad = 50000;
  static constexpr int kMaxNestingDepth = 64;
  static constexpr int kMaxTemplateDepth = 16;
  // Larger content files are refused unread (the largest shipped scene is some 40 KB).
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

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
  // Adds a sprite, clip or controller name to the index (tests with in-memory content).
  void addAssetName(AssetKind kind, const std::string& name);

  bool hasScene(const std::string& name) override;
  bool stageScene(World& world, const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots) override;
  bool hasTemplate(const std::string& name) override;
  std::unique_ptr<SceneObject> stageTemplate(World& world, const std::string& name) override;
  std::string assetProblem(AssetKind kind, const std::string& name) override;

  // What indexing found wrong (names defined twice, a sprite list that does not read), one line each.
  const std::vector<std::string>& indexProblems() const { return indexProblems_; }

  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;
  // The indexed names of a kind, sorted.
  std::vector<std::string> assetNames(AssetKind kind) const;
  // Builds every scene and template without running anything, then runs `alsoLoad` (content
  // no file names, such as every clip); returns each problem logged meanwhile once, the index
  // problems first.
  // The game's content rules (Component::onCheck) run on every file that stages: their errors
  // are problems, their warnings are kept in checkWarnings().
  std::vector<std::string> checkAll(World& world, const std::function<void()>& alsoLoad = {});
  const std::vector<std::string>& checkWarnings() const { return checkWarnings_; }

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
  void indexSprites(const std::string& manifest);
  // Notes that `name` (a `what`: "scene", "sprite", ...) is defined at `where`; a second place
  // makes it a clash.
  void noteDefinition(const std::string& what, const std::string& name, const std::string& where);
  // The clash message for `name`, or empty.
  std::string clash(const std::string& what, const std::string& name) const;

  std::string root_;
  nlohmann::json project_;
  std::map<std::string, Source> scenes_;
  std::map<std::string, Source> templates_;
  // Sprite, clip and controller names.
  std::map<AssetKind, std::set<std::string>> assets_;
  // Every place each name is defined, by (what, name); more than one place is a clash.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> definitions_;
  std::vector<std::string> indexProblems_;
  std::vector<std::string> checkWarnings_;
  // (sprite name, SVG path) of each sprite of the manifest.
  std::vector<std::pair<std::string, std::string>> spriteFiles_;
  int templateDepth_ = 0;
  // The scene or template load under way: stage calls open (nested templates included), objects
  // built and the nesting depth of the object being built.
  int openStages_ = 0;
  int objectsBuilt_ = 0;
  int nestingDepth_ = 0;
  friend class SceneBuilder;
};

}  // namespace engine

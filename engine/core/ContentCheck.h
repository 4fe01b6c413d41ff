#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// What `velorra check` asks of a component beyond its field types: the content rules of the
// game (a sequence needs its sections, a spawner its templates). Components answer in
// `Component::onCheck` on the staged file, before anything runs: no onCreate has been called,
// so rules read fields and the staged objects only.
class ContentCheck {
 public:
  // `templates` gives the staged root of a template by name (nullptr when it does not stage).
  using TemplateLookup = std::function<const SceneObject*(const std::string& name)>;
  ContentCheck(std::string file, std::vector<SceneObject*> roots, TemplateLookup templates = {});

  // The file being checked (a scene or a template) and its root objects.
  const std::string& file() const { return file_; }
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Every staged object of the file with this tag, active or not, in file order.
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  // The first staged object of the file with this name, or nullptr.
  SceneObject* findByName(const std::string& name) const;
  // The staged root of the template `name` (its own file), for rules on what a file spawns;
  // nullptr when there is no such template or it does not stage (reported where it is read).
  const SceneObject* templateRoot(const std::string& name) const;

  // A rule broken: the content would not play as meant. Counted as a problem of the check.
  void error(const Component& component, const std::string& field, const std::string& text);
  // Allowed, but probably not what the designer meant (it still plays as written).
  void warning(const Component& component, const std::string& field, const std::string& text);

  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Calls onCheck of every component under `roots`, in file order.
  void run();

 private:
  std::string line(const Component& component, const std::string& field, const std::string& text) const;

  std::string file_;
  std::vector<SceneObject*> roots_;
  TemplateLookup templates_;
  std::vector<std::string> errors_, warnings_;
};

}  // namespace engine

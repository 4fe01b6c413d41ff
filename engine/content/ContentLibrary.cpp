/*
 * Indexes a content folder by name when constructed, then turns scene and template JSON into
 * object trees on request. Staging parses a source on first use, builds the whole tree through a
 * SceneBuilder and reads the component fields afterwards; a template instance re-enters staging in
 * the middle of the build. The counters for open stages, objects and nesting live in the library,
 * so nested builders share them, and the outermost stage resets them. Content errors travel as
 * exceptions up to a stage call, which logs them and returns false or null. The full check stages
 * everything and collects its problems from those log lines.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/core/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/RegularFile.h"
#include "engine/render/SvgRasterizer.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The length test has to come first: for a string shorter than the suffix the subtraction would
// wrap around and compare would throw.
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Returns the text only for Read. Missing gets its own wording, while Refused and Failed leave the
// switch and throw with the reason that the reader put into `error`.
std::string readFile(const std::string& path) {
  std::string text, error;
  switch (RegularFile::read(path, ContentLibrary::kMaxFileBytes, &text, &error)) {
    case RegularFile::Result::Read:
      return text;
    case RegularFile::Result::Missing:
      throw ContentError(path, "", "", "", "cannot be read: no such file");
    case RegularFile::Result::Refused:
    case RegularFile::Result::Failed:
      break;
  }
  throw ContentError(path, "", "", "", error);
}

// Any other key rejects the file, so a setting newly read in buildObject or readObjectSettings
// must be added here too. "comment" is accepted and then left unread.
const std::set<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active",   "position",  "rotation",
                                           "scale", "components", "children", "template", "overrides", "comment"};

// A rejected file is one error line; a ContentError also names its object and component apart.
void reportRejected(World& world, const std::string& what, const std::exception& e) {
  // The cast gives null for exceptions of other types, such as those of the JSON library; the log
  // line then carries an empty object path and component.
  const auto* content = dynamic_cast<const ContentError*>(&e);
  world.log.add(Log::Severity::Error, what + " rejected: " + e.what(), content ? content->objectPath : "",
                content ? content->component : "");
}

// Counts one level while it lives, also when an exception leaves the scope.
class CountedLevel {
 public:
  explicit CountedLevel(int& level) : level_(level) { ++level_; }
  ~CountedLevel() { --level_; }
  // A copy would lower the counter a second time for a single raise.
  CountedLevel(const CountedLevel&) = delete;
  CountedLevel& operator=(const CountedLevel&) = delete;

 private:
  // A reference to the caller's counter, which therefore has to outlive this guard.
  int& level_;
};

// A limit of one load reached: it ends the whole load, and the outermost file reports it, naming the
// template instances that lead to it.
class LoadLimitError : public ContentError {
 public:
  using ContentError::ContentError;
};

}  // namespace

// Builds objects from one file's JSON: first the tree and its components, then the fields, so
// references may point anywhere in the file.
class SceneBuilder final : public LoadContext {
 public:
  SceneBuilder(ContentLibrary& library, World& world, std::string file)
      : library_(library), world_(world), file_(std::move(file)) {}

  World& world() override { return world_; }
  std::string assetProblem(AssetKind kind, const std::string& name) override {
    return library_.assetProblem(kind, name);
  }
  // The part before the first slash picks a root by name and the rest is searched below it:
  // "Gun/Barrel" takes root "Gun" and looks for "Barrel" in it. If several roots share the name, a
  // longer path tries each in turn, while a bare name returns the first. It depends on addRoot
  // having been called for every root.
  SceneObject* resolveObject(const std::string& path) override {
    std::size_t slash = path.find('/');
    // Without a slash the position is npos, and substr then yields the whole path.
    std::string first = path.substr(0, slash);
    for (auto* root : roots_) {
      if (root->name != first) continue;
      if (slash == std::string::npos) return root;
      if (SceneObject* o = root->find(std::string_view(path).substr(slash + 1))) return o;
    }
    // Inside a template, paths may also start below its root.
    if (roots_.size() == 1)
      if (SceneObject* o = roots_[0]->find(path)) return o;
    return nullptr;
  }

  // Builds one object with its components and, by recursion, its children, and hands ownership to
  // the caller. Component fields and overrides are only queued here; nothing has been read into
  // them until readFields runs.
  std::unique_ptr<SceneObject> buildObject(const nlohmann::json& j, SceneObject* parent,
                                           const std::string& parentPath) {
    if (!j.is_object())
      throw ContentError(file_, parentPath, "", "", "an object must be a JSON object, got " + jsonKind(j));
    // A missing or non-string name becomes empty for now. A template instance may then borrow the
    // name of the template's root; any other object is refused further down.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kObjectKeys.count(it.key())) throw ContentError(file_, path, "", it.key(), "unknown object setting");
    // The guard lives until this call returns, so the counter equals the number of enclosing
    // objects plus this one. A template's root built from here counts one deeper: an instance at
    // level 3 has its template root at level 4. Level 64 still passes and level 65 throws.
    const CountedLevel level(library_.nestingDepth_);
    if (library_.nestingDepth_ > ContentLibrary::kMaxNestingDepth)
      throw LoadLimitError(file_, path, "", "children",
                           "objects nest more than " + std::to_string(ContentLibrary::kMaxNestingDepth) +
                               " levels deep (template instances included)");
    // Counts calls rather than finished objects, so an instance of a one-object template adds two:
    // the instance entry here and the template's root in the nested builder. The count never goes
    // down during a load.
    if (++library_.objectsBuilt_ > ContentLibrary::kMaxObjectsPerLoad)
      throw LoadLimitError(file_, path, "", "",
                           "more than " + std::to_string(ContentLibrary::kMaxObjectsPerLoad) +
                               " objects in one scene load or template spawn (templates inside it included)");

    std::unique_ptr<SceneObject> object;
    if (j.contains("template")) {
      if (!j["template"].is_string()) throw ContentError(file_, path, "", "template", "expected a template name");
      std::string templ = j["template"].get<std::string>();
      // Checked before staging so that the error names this file and object; stageTemplate on its
      // own would only log the missing name.
      if (!library_.hasTemplate(templ))
        throw ContentError(file_, path, "", "template", "dangling reference: no template named '" + templ + "'");
      try {
        // The nested stage uses its own builder, so the template's fields and rules are already
        // done, with paths resolved inside the template, when it returns. Overrides from this file
        // are applied later, by this builder's readFields.
        object = library_.stageTemplate(world_, templ);
      } catch (const LoadLimitError& e) {
        // Rethrown with this file and object, and with the template's name put before the earlier
        // message. Each nesting level adds its own name, so the text reads from the outer template
        // to the inner one.
        throw LoadLimitError(file_, path, "", "template", "template '" + templ + "': " + e.message);
      }
      // The nested stage has already logged the cause. This follow-on error rejects the enclosing
      // file as well, and checkAll leaves such errors out of its list.
      if (!object) throw ContentError(file_, path, "", "template", doesNotLoad("template '" + templ + "'"));
      if (name.empty()) name = object->name;
      // Worked out again because the name may just have come from the template: under "Room", an
      // unnamed instance of a template with root "Lamp" goes from "Room/" to "Room/Lamp".
      path = parentPath.empty() ? name : parentPath + "/" + name;
      object->name = name;
    } else {
      if (name.empty()) throw ContentError(file_, parentPath, "", "name", "every object needs a name");
      object = world_.makeObject(name);
    }
    SceneObject* raw = object.get();
    // Runs after the template is in place, so the settings given on the instance replace those of
    // the template's root.
    readObjectSettings(j, *raw, path);

    if (j.contains("components")) {
      const nlohmann::json& comps = j["components"];
      if (!comps.is_array()) throw ContentError(file_, path, "", "components", "expected a list of components");
      for (const nlohmann::json& cj : comps) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          throw ContentError(file_, path, "", "type", "each component needs a \"type\" name");
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfoBase* type = world_.types.find(typeName);
        if (!type) throw ContentError(file_, path, typeName, "", "unknown component type");
        for (auto it = cj.begin(); it != cj.end(); ++it)
          if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
            throw ContentError(file_, path, typeName, it.key(),
                               "unknown component setting (fields go under \"fields\")");
        Component* c = raw->addComponent(*type);
        // The rules need finished field values, so the component is only noted here. Its `fields`
        // pointer stays null because the rule pass doesn't read it.
        if (!type->rules().empty()) ruled_.push_back({c, nullptr, path, typeName});
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean()) throw ContentError(file_, path, typeName, "enabled", "expected a boolean");
          c->setEnabled(cj["enabled"].get<bool>());
        }
        // Stores a pointer into the parsed document, not a copy, so the document has to stay alive
        // and unchanged until readFields has finished.
        if (cj.contains("fields")) pending_.push_back({c, &cj["fields"], path, typeName});
      }
    }
    // Handled before "children" are attached, so a child path can only reach children that came
    // with the template, not those listed in this same object. Being queued after this object's
    // own "components", an override wins where both set the same field.
    if (j.contains("overrides")) {
      const nlohmann::json& ov = j["overrides"];
      if (!ov.is_object()) throw ContentError(file_, path, "", "overrides", "expected an object");
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        // "Type" or "child/path:Type"
        std::string key = it.key();
        // The last colon separates path and type: "Arm/Hand:Light" gives child path "Arm/Hand" and
        // type "Light". Without a colon the whole key is the type, and the target is the object
        // itself.
        std::size_t colon = key.rfind(':');
        std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
        std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        SceneObject* target = childPath.empty() ? raw : raw->find(childPath);
        if (!target) throw ContentError(file_, path, typeName, "", "override names no child '" + childPath + "'");
        Component* c = nullptr;
        // The loop doesn't stop at a match, so among several components of one type the last in
        // the list receives the override.
        for (const auto& comp : target->components())
          if (comp->typeName() == typeName) c = comp.get();
        if (!c)
          throw ContentError(file_, target == raw ? path : path + "/" + childPath, typeName, "",
                             "override names a component the object does not have");
        pending_.push_back({c, &it.value(), target == raw ? path : path + "/" + childPath, typeName});
        // A template component passed its rules with the template's own values; the override may
        // break them, so they have to run again.
        if (!c->type().rules().empty()) ruled_.push_back(pending_.back());
      }
    }
    if (j.contains("children")) {
      const nlohmann::json& kids = j["children"];
      if (!kids.is_array()) throw ContentError(file_, path, "", "children", "expected a list of objects");
      // The child is complete except for its queued fields when it is attached. The nesting limit
      // above also bounds this recursion.
      for (const nlohmann::json& kj : kids) raw->attachChild(buildObject(kj, raw, path));
    }
    (void)parent;
    return object;
  }

  // Stores a bare pointer: the caller keeps ownership and must keep the root alive until
  // readFields is done.
  void addRoot(SceneObject* root) { roots_.push_back(root); }

  // Call this once, after every root has been built and added. The first pass reads the queued
  // values in queue order, so later entries overwrite earlier ones; the second pass checks the
  // rules. The first error throws and ends the whole file.
  void readFields() {
    for (const Pending& p : pending_) {
      if (!p.fields->is_object()) throw ContentError(file_, p.path, p.typeName, "", "fields must be a JSON object");
      const TypeInfoBase& type = p.component->type();
      // The JSON library keeps object keys sorted, so the fields of one component are read in name
      // order, not in the order of the file.
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const FieldInfo* f = type.findField(it.key());
        if (!f) throw ContentError(file_, p.path, p.typeName, it.key(), "unknown field");
        if (f->readOnly)
          throw ContentError(file_, p.path, p.typeName, it.key(), "run-time state, not settable in content");
        try {
          // Passing this builder as the context gives the field reader access to resolveObject and
          // assetProblem.
          f->read(*p.component, it.value(), *this);
        } catch (const FieldError& e) {
          // A FieldError knows only the place inside the value, so the file, object, component and
          // field name are added here.
          throw ContentError(file_, p.path, p.typeName, it.key() + e.path, e.message);
        }
        if (f->label) f->label(*p.component);
      }
    }
    // The entries point into the JSON document and are of no use once read. `ruled_` has to stay,
    // since the next loop works from it.
    pending_.clear();
    // Rules across fields, once all of them (overrides of template instances too) are in.
    for (const Pending& r : ruled_)
      for (const FieldRule& rule : r.component->type().rules())
        if (std::string problem = rule.problem(*r.component); !problem.empty())
          throw ContentError(file_, r.path, r.typeName, rule.field, problem);
    ruled_.clear();
  }

 private:
  // Changes only what the JSON mentions. That is how a template instance keeps the template's tag,
  // layer, active state and transform for every key it leaves out.
  void readObjectSettings(const nlohmann::json& j, SceneObject& o, const std::string& path) {
    const ProjectSettings& project = world_.project;
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) throw ContentError(file_, path, "", "tag", "expected a string");
      std::string tag = j["tag"].get<std::string>();
      if (!project.hasTag(tag)) throw ContentError(file_, path, "", "tag", "tag '" + tag + "' is not in project.json");
      o.tag = tag;
    }
    if (j.contains("layer")) {
      if (!j["layer"].is_string()) throw ContentError(file_, path, "", "layer", "expected a layer name");
      // A negative index means the project has no layer of that name.
      int layer = project.layerIndex(j["layer"].get<std::string>());
      if (layer < 0)
        throw ContentError(file_, path, "", "layer",
                           "layer '" + j["layer"].get<std::string>() + "' is not in project.json");
      o.layer = layer;
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) throw ContentError(file_, path, "", "active", "expected a boolean");
      o.setActive(j["active"].get<bool>());
    }
    try {
      if (j.contains("position")) {
        glm::vec3 p;
        FieldCodec<glm::vec3>::read(j["position"], p, *this);
        o.setLocalPosition(p);
      }
      if (j.contains("rotation")) {
        const nlohmann::json& r = j["rotation"];
        glm::vec3 e(0.f);
        // A single number turns about z only: 90 becomes the Euler angles (0, 0, 90). Any other
        // value is read as a vector.
        if (r.is_number())
          e.z = floatFromJson(r);
        else
          FieldCodec<glm::vec3>::read(r, e, *this);
        o.setLocalRotation(quatFromEuler(e));
      }
      if (j.contains("scale")) {
        const nlohmann::json& s = j["scale"];
        glm::vec3 v(1.f);
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (s.is_number())
          v = glm::vec3(floatFromJson(s));
        else
          FieldCodec<glm::vec3>::read(s, v, *this);
        o.setLocalScale(v);
      }
    } catch (const FieldError& e) {
      // The three transform settings share this handler, so the reported field is "transform"
      // whichever of them failed.
      throw ContentError(file_, path, "", "transform", e.what());
    }
  }

  // One component waiting for its fields or its rules, with the path and type name its error
  // messages need. Neither pointer owns anything, and `fields` may be null for entries in
  // `ruled_`.
  struct Pending {
    Component* component;
    const nlohmann::json* fields;
    std::string path;
    std::string typeName;
  };
  ContentLibrary& library_;
  World& world_;
  std::string file_;
  std::vector<SceneObject*> roots_;
  std::vector<Pending> pending_;
  // Components with rules (FieldRule) built or overridden in this file.
  std::vector<Pending> ruled_;
};

// Indexing is part of construction, so names can be looked up at once. Name clashes and an
// unreadable sprite list are kept in `indexProblems_` rather than thrown.
ContentLibrary::ContentLibrary(std::string root) : root_(std::move(root)) { index(); }

void ContentLibrary::index() {
  auto scan = [&](const std::string& folder, auto&& add) {
    fs::path dir = fs::path(root_) / folder;
    std::error_code ec;
    // A folder that is absent simply contributes no names.
    if (!fs::is_directory(dir, ec)) return;
    // Sorted, so a clash names its files in the same order every run.
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) add(file.filename().string(), file.string());
  };
  auto sources = [&](const char* what, std::map<std::string, Source>& into) {
    // `what` is copied because it is a parameter of the outer lambda and is gone by the time scan
    // calls the returned one. `into` refers to a member map, which lives on.
    return [&, what](const std::string& filename, const std::string& path) {
      if (!endsWith(filename, ".json")) return;
      // Five is the length of ".json", so "intro.json" is indexed as "intro".
      std::string name = filename.substr(0, filename.size() - 5);
      noteDefinition(what, name, path);
      // emplace keeps the first file of a name and ignores later ones. Which one is kept doesn't
      // matter for building, because staging refuses a clashing name.
      into.emplace(name, Source{path, "", false, {}});
    };
  };
  scan("scenes", sources("scene", scenes_));
  scan("templates", sources("template", templates_));
  scan("animations", [&](const std::string& filename, const std::string& path) {
    for (auto [suffix, kind] : {std::pair{".anim.json", AssetKind::AnimationClip},
                                std::pair{".controller.json", AssetKind::AnimatorController}}) {
      // Other files under animations/ match neither suffix and are skipped. "walk.anim.json"
      // becomes the clip "walk".
      if (!endsWith(filename, suffix)) continue;
      std::string name = filename.substr(0, filename.size() - std::string(suffix).size());
      noteDefinition(assetKindName(kind), name, path);
      // A set swallows repeated names; the repetition is remembered only through noteDefinition.
      assets_[kind].insert(name);
    }
  });
  std::error_code ec;
  fs::path manifest = fs::path(root_) / "sprites" / "sprites.json";
  if (fs::exists(manifest, ec)) indexSprites(manifest.string());
  // Has to come last, since a clash is known only when every folder and the sprite list have added
  // their places.
  for (const auto& [key, places] : definitions_)
    if (places.size() > 1) indexProblems_.push_back(clash(key.first, key.second));
}

void ContentLibrary::indexSprites(const std::string& manifest) {
  try {
    std::string text = readFile(manifest);
    // The parser keeps only the last of two equal keys, so duplicates are caught while parsing:
    // the keys of each open object, and the key each was opened under.
    std::vector<std::set<std::string>> openObjects;
    // Kept in step with `openObjects`: both grow and shrink together, so their last entries
    // describe the same object.
    std::vector<std::string> openedUnder;
    std::string lastKey;
    std::vector<std::string> listedTwice;
    auto watchKeys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
      using Event = nlohmann::json::parse_event_t;
      if (event == Event::object_start) {
        openObjects.emplace_back();
        // At this moment the last key seen is the one whose value is the object now opening; for
        // the outermost object it is still empty.
        openedUnder.push_back(lastKey);
      } else if (event == Event::object_end && !openObjects.empty()) {
        openObjects.pop_back();
        openedUnder.pop_back();
      } else if (event == Event::key) {
        lastKey = parsed.get<std::string>();
        // Two open objects mean the outermost one and the sprite list itself. For {"sprites":
        // {"a": {"file": ...}, "b": {"file": ...}}} this looks at "a" and "b", while "file" sits
        // at depth three and may repeat from sprite to sprite.
        bool inSpriteList = openObjects.size() == 2 && openedUnder.back() == "sprites";
        if (inSpriteList && !openObjects.back().insert(lastKey).second) listedTwice.push_back(lastKey);
      }
      // Returning false would make the parser drop the value.
      return true;
    };
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(text, watchKeys);
    } catch (const nlohmann::json::parse_error&) {
      // Parsing the same text again fails at the same spot, this time through the code that turns
      // the byte position into a line and column.
      parseJson(text, manifest);  // throws the error with its line and column
    }
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
      throw ContentError(manifest, "", "", "sprites", "expected {\"sprites\": {\"<name>\": {...}}}");
    for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
      assets_[AssetKind::Sprite].insert(it.key());
      noteDefinition("sprite", it.key(), manifest);
      // A sprite is indexed by name even without a usable "file"; only those that have one get a
      // picture path, taken relative to the manifest's folder.
      if (it->is_object() && it->contains("file") && (*it)["file"].is_string())
        spriteFiles_.emplace_back(it.key(),
                                  (fs::path(manifest).parent_path() / (*it)["file"].get<std::string>()).string());
    }
    // The loop above noted each name once, so each further listing adds one more place. A name
    // listed twice ends up with two equal places, which clash reports as listed 2 times.
    for (const std::string& name : listedTwice) noteDefinition("sprite", name, manifest);
  } catch (const ContentError& e) {
    indexProblems_.push_back(e.what());
  }
}

// Equal places are kept, not merged, since their number is what reveals a name listed repeatedly
// within one file.
void ContentLibrary::noteDefinition(const std::string& what, const std::string& name, const std::string& where) {
  definitions_[{what, name}].push_back(where);
}

// Gives an empty string for a name with fewer than two places. Equal places mean repetition inside
// one file and yield a count; differing ones are joined with commas.
std::string ContentLibrary::clash(const std::string& what, const std::string& name) const {
  auto it = definitions_.find({what, name});
  if (it == definitions_.end() || it->second.size() < 2) return {};
  const std::vector<std::string>& places = it->second;
  if (std::all_of(places.begin(), places.end(), [&](const std::string& p) { return p == places.front(); }))
    return what + " '" + name + "' is listed " + std::to_string(places.size()) + " times in " + places.front();
  std::string list;
  for (const std::string& place : places) list += (list.empty() ? "" : ", ") + place;
  return what + " '" + name + "' is defined more than once: " + list;
}

// An empty result means the name is known and defined once. Templates are looked up in their own
// map, the other kinds in `assets_`.
std::string ContentLibrary::assetProblem(AssetKind kind, const std::string& name) {
  bool known = kind == AssetKind::Template ? templates_.count(name) > 0 : assets_[kind].count(name) > 0;
  if (!known) return std::string("unknown ") + assetKindName(kind) + " '" + name + "'";
  // The lookup works only while the labels used in indexing, such as "sprite" and "template",
  // equal what assetKindName returns for the kind.
  return clash(assetKindName(kind), name);
}

void ContentLibrary::addAssetName(AssetKind kind, const std::string& name) {
  if (kind == AssetKind::Template) return;  // templates come with their text (addTemplateText)
  // Notes no place for the name, so adding one that is already indexed makes no clash.
  assets_[kind].insert(name);
}

nlohmann::json ContentLibrary::parseJson(const std::string& text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // Cuts off the library's own prefix, which would repeat the position: only what follows the
    // first ": " after "parse error" is kept, or the whole text if there is no such mark.
    std::size_t colon = what.find(": ", what.find("parse error"));
    throw ContentError(file, "", "", "",
                       "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                           (colon != std::string::npos ? what.substr(colon + 2) : what));
  } catch (const nlohmann::json::out_of_range& e) {
    // 1e400: well-formed, but no double holds it.
    std::string what = e.what();
    // The library quotes the offending number, so the text from the first quote on, such as
    // '1e400', is carried over.
    std::size_t quote = what.find('\'');
    throw ContentError(file, "", "", "",
                       "number past a double's range" + (quote != std::string::npos ? ": " + what.substr(quote) : ""));
  }
}

// Settings are written one after another while reading, so after a false return `s` may hold a mix
// of new and earlier values.
bool ContentLibrary::loadProject(ProjectSettings& s, std::string* error) {
  std::string file = (fs::path(root_) / "project.json").string();
  try {
    project_ = parseJson(readFile(file), file);
    const nlohmann::json& p = project_;
    auto strings = [&](const char* key, std::vector<std::string>& out) {
      // An absent key leaves the list as the caller set it; a present one replaces it entirely.
      if (!p.contains(key)) return;
      if (!p[key].is_array()) throw ContentError(file, "", "", key, "expected a list of names");
      out.clear();
      for (const auto& v : p[key]) {
        if (!v.is_string()) throw ContentError(file, "", "", key, "expected a list of names");
        out.push_back(v.get<std::string>());
      }
    };
    if (p.contains("applicationId")) s.applicationId = p["applicationId"].get<std::string>();
    if (p.contains("ads")) {
      const nlohmann::json& ads = p["ads"];
      auto id = [&](const char* key, std::string& out) {
        if (!ads.is_object() || !ads.contains(key)) return;
        if (!ads[key].is_string()) throw ContentError(file, "", "", std::string("ads.") + key, "expected a text");
        out = ads[key].get<std::string>();
      };
      if (!ads.is_object()) throw ContentError(file, "", "", "ads", "expected an object");
      id("androidGameId", s.adsAndroidGameId);
      id("iosGameId", s.adsIosGameId);
    }
    strings("tags", s.tags);
    // Ensures that "Untagged" is a valid tag even in a project that doesn't list it.
    if (!s.hasTag("Untagged")) s.tags.insert(s.tags.begin(), "Untagged");
    strings("layers", s.layers);
    if (s.layers.empty() || s.layers[0] != "Default")
      throw ContentError(file, "", "", "layers", "the first layer must be \"Default\"");
    // Each layer's collision row is a 32-bit mask with one bit per layer, so a higher index would
    // have no bit and the shift below would be undefined.
    if (s.layers.size() > 32) throw ContentError(file, "", "", "layers", "at most 32 layers");
    strings("sortingLayers", s.sortingLayers);
    strings("scenes", s.scenes);
    if (s.scenes.empty()) throw ContentError(file, "", "", "scenes", "the scene list is empty");
    // Every layer starts out colliding with every other and with itself; the pairs below only take
    // bits away. The rows are sized from the layer list, which therefore has to be read first.
    s.collides.assign(s.layers.size(), 0xffffffffu);
    if (p.contains("ignoreCollisions")) {
      for (const auto& pair : p["ignoreCollisions"]) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
          throw ContentError(file, "", "", "ignoreCollisions", "expected pairs of layer names");
        int a = s.layerIndex(pair[0].get<std::string>()), b = s.layerIndex(pair[1].get<std::string>());
        if (a < 0 || b < 0) throw ContentError(file, "", "", "ignoreCollisions", "unknown layer in " + pair.dump());
        // Both rows are changed so that the relation stays symmetric. For layers 1 and 3, row 1
        // loses bit 3 and becomes 0xfffffff7, and row 3 loses bit 1 and becomes 0xfffffffd.
        s.collides[a] &= ~(1u << b);
        s.collides[b] &= ~(1u << a);
      }
    }
    if (p.contains("physics")) {
      const auto& ph = p["physics"];
      // The simulation takes only finite steps and gravity of a sane size.
      auto number = [&](const nlohmann::json& v, const char* field, float lowest, float highest, const char* range) {
        try {
          const float x = floatFromJson(v);
          // Both bounds are allowed. The error is thrown as a FieldError so that the handler just
          // below can add the file and field, as it does for a value that is no number.
          if (x < lowest || x > highest) throw FieldError(std::string("expected a number from ") + range);
          return x;
        } catch (const FieldError& e) {
          throw ContentError(file, "", "physics", field, e.what());
        }
      };
      if (ph.contains("fixedTimeStep"))
        s.fixedTimeStep = number(ph["fixedTimeStep"], "fixedTimeStep", 1e-4f, 1.f, "0.0001 to 1");
      if (ph.contains("gravity")) {
        const nlohmann::json& g = ph["gravity"];
        if (!g.is_array() || g.size() != 2) throw ContentError(file, "", "physics", "gravity", "expected [x, y]");
        s.gravityY = number(g[1], "gravity", -1e6f, 1e6f, "-1e6 to 1e6");
      }
    }
    // Relies on the names indexed at construction or added since as text, and runs last, when the
    // list itself is known to be well formed.
    for (const std::string& scene : s.scenes)
      if (!hasScene(scene)) throw ContentError(file, "", "", "scenes", "scene '" + scene + "' has no file in scenes/");
    return true;
  } catch (const ContentError& e) {
    if (error) *error = e.what();
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = file + ": " + e.what();
  }
  return false;
}

// The new Source starts unloaded, so the new text is parsed on next use, and forgetting the noted
// places lifts a clash between files of that name. Don't call it while the scene is being staged:
// the builder holds pointers into the old document.
void ContentLibrary::addSceneText(const std::string& name, const std::string& json) {
  scenes_[name] = Source{"<scene " + name + ">", json, false, {}};
  definitions_.erase({"scene", name});
}

void ContentLibrary::addTemplateText(const std::string& name, const std::string& json) {
  templates_[name] = Source{"<template " + name + ">", json, false, {}};
  definitions_.erase({"template", name});
}

const nlohmann::json& ContentLibrary::document(Source& source) {
  // The flag is set only after a successful parse, so a failed source is read again next time,
  // while a loaded one ignores later changes on disk. The returned reference stays valid while the
  // map entry isn't replaced.
  if (!source.loaded) {
    std::string text = source.text.empty() ? readFile(source.file) : source.text;
    source.doc = parseJson(text, source.file);
    source.loaded = true;
  }
  return source.doc;
}

bool ContentLibrary::hasScene(const std::string& name) { return scenes_.count(name) > 0; }
bool ContentLibrary::hasTemplate(const std::string& name) { return templates_.count(name) > 0; }

// Works all or nothing: `roots` gains the scene's objects only if every one was built and passed
// its fields and rules. On failure the reason is logged, the partial tree is destroyed and `roots`
// is left as it was.
bool ContentLibrary::stageScene(World& world, const std::string& name,
                                std::vector<std::unique_ptr<SceneObject>>& roots) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    world.log.error("no scene named '" + name + "'");
    return false;
  }
  if (std::string problem = clash("scene", name); !problem.empty()) {
    world.log.error(std::string("scene '") + name + "' rejected: " + problem);
    return false;
  }
  const CountedLevel stage(openStages_);
  // Only the outermost stage starts from zero; a template staged within it goes on counting in the
  // same load. After an error the guards bring the depth back by themselves, but the object count
  // needs this reset.
  if (openStages_ == 1) objectsBuilt_ = nestingDepth_ = 0;
  try {
    const nlohmann::json& doc = document(it->second);
    const std::string& file = it->second.file;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw ContentError(file, "", "", "objects", "a scene file is an object with a list \"objects\"");
    SceneBuilder builder(*this, world, file);
    std::vector<std::unique_ptr<SceneObject>> built;
    for (const auto& oj : doc["objects"]) {
      built.push_back(builder.buildObject(oj, nullptr, ""));
      builder.addRoot(built.back().get());
    }
    // Waits until all roots are registered, so a field in the first object can refer to the last
    // one.
    builder.readFields();
    for (auto& r : built) roots.push_back(std::move(r));
    return true;
  } catch (const std::exception& e) {
    reportRejected(world, "scene '" + name + "'", e);
    return false;
  }
}

// Returns the finished root, or null once the reason is logged. When nested in another stage it
// may instead throw LoadLimitError, which the enclosing buildObject passes on.
std::unique_ptr<SceneObject> ContentLibrary::stageTemplate(World& world, const std::string& name) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    world.log.error("no template named '" + name + "'");
    return nullptr;
  }
  if (std::string problem = clash("template", name); !problem.empty()) {
    world.log.error(std::string("template '") + name + "' rejected: " + problem);
    return nullptr;
  }
  // Ends the recursion of a template that contains itself. Sixteen templates may be open at once;
  // the seventeenth is logged and refused, and the null result then makes each enclosing template
  // fail in turn.
  if (templateDepth_ >= kMaxTemplateDepth) {
    world.log.error("template '" + name + "' nests templates more than " + std::to_string(kMaxTemplateDepth) +
                    " deep (a template that contains itself?)");
    return nullptr;
  }
  const CountedLevel stage(openStages_);
  if (openStages_ == 1) objectsBuilt_ = nestingDepth_ = 0;
  const CountedLevel nested(templateDepth_);
  std::unique_ptr<SceneObject> out;
  try {
    const nlohmann::json& doc = document(it->second);
    SceneBuilder builder(*this, world, it->second.file);
    // The file may wrap the root in "object" or be the root object itself. A document that isn't a
    // JSON object also takes the second way and is rejected by buildObject.
    const nlohmann::json& rootJson = doc.contains("object") ? doc["object"] : doc;
    std::unique_ptr<SceneObject> root = builder.buildObject(rootJson, nullptr, "");
    builder.addRoot(root.get());
    builder.readFields();
    // Set only after fields and rules have passed, so any error before this leaves the result
    // null.
    out = std::move(root);
  } catch (const LoadLimitError& e) {
    // This call's own guard is still counted here, so a value above 1 means an enclosing stage
    // exists. This handler must stand before the general one, which would otherwise catch the
    // limit error too and let the outer load continue towards its own error.
    if (openStages_ > 1) throw;  // the file that instances this template reports it
    reportRejected(world, "template '" + name + "'", e);
  } catch (const std::exception& e) {
    reportRejected(world, "template '" + name + "'", e);
  }
  return out;
}

std::vector<std::string> ContentLibrary::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : scenes_) out.push_back(k);
  return out;
}

std::vector<std::string> ContentLibrary::templateNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : templates_) out.push_back(k);
  return out;
}

std::vector<std::string> ContentLibrary::assetNames(AssetKind kind) const {
  if (kind == AssetKind::Template) return templateNames();
  // Uses find because operator[] would insert an entry and isn't available in a const method.
  auto it = assets_.find(kind);
  return it == assets_.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(it->second.begin(), it->second.end());
}

// Works in phases: sprite pictures, staging of all scenes and templates, content rules, then
// `alsoLoad`. Only at the end are the log's new errors filtered and merged, so everything logged
// on the way is covered.
std::vector<std::string> ContentLibrary::checkAll(World& world, const std::function<void()>& alsoLoad) {
  std::vector<std::string> problems = indexProblems_;
  // Each sprite's SVG is parsed and its declared size checked, so the check finds the sprites a
  // run would show as checkers. Only here: a run reports them when it draws them, and a start
  // should not read every picture file.
  const std::string manifest = (fs::path(root_) / "sprites" / "sprites.json").string();
  for (const auto& [name, file] : spriteFiles_) {
    SvgRasterizer svg;
    // The exception object is created only to format the message like other content errors; it
    // isn't thrown.
    if (!svg.load(file))
      problems.push_back(ContentError(manifest, "", "", "sprites." + name + ".file", svg.error()).what());
  }
  // Marks where this check begins in the log, so errors logged earlier are not reported again.
  std::size_t before = world.log.lines().size();
  // The game's own rules run on each file that stages; their lines follow the log's.
  std::vector<std::string> ruleProblems;
  checkWarnings_.clear();
  // Everything is staged before the rules run, so a rule may look at the templates a file
  // spawns (a gun's projectile) as well as at the file itself.
  struct Staged {
    std::string file;
    std::vector<std::unique_ptr<SceneObject>> roots;
  };
  // Holds the staged trees until the function ends, since the rule checks work with bare pointers
  // into them.
  std::vector<Staged> stagedScenes;
  for (auto& [name, src] : scenes_) {
    if (!clash("scene", name).empty()) continue;  // listed with the index problems
    Staged staged{src.file, {}};
    if (stageScene(world, name, staged.roots)) stagedScenes.push_back(std::move(staged));
  }
  std::map<std::string, Staged> stagedTemplates;
  for (auto& [name, src] : templates_)
    if (clash("template", name).empty())
      if (std::unique_ptr<SceneObject> root = stageTemplate(world, name)) {
        Staged staged{src.file, {}};
        staged.roots.push_back(std::move(root));
        stagedTemplates.emplace(name, std::move(staged));
      }
  // Gives null for a template that clashed or didn't stage. Otherwise the pointer leads into
  // `stagedTemplates`, which is complete and unchanged by the time the rules ask.
  auto templateRoot = [&](const std::string& name) -> const SceneObject* {
    auto it = stagedTemplates.find(name);
    return it == stagedTemplates.end() ? nullptr : it->second.roots.front().get();
  };
  auto checkRules = [&](const Staged& staged) {
    std::vector<SceneObject*> raw;
    for (const auto& r : staged.roots) raw.push_back(r.get());
    ContentCheck check(staged.file, std::move(raw), templateRoot);
    check.run();
    ruleProblems.insert(ruleProblems.end(), check.errors().begin(), check.errors().end());
    checkWarnings_.insert(checkWarnings_.end(), check.warnings().begin(), check.warnings().end());
  };
  for (const Staged& staged : stagedScenes) checkRules(staged);
  for (const auto& [name, staged] : stagedTemplates) checkRules(staged);
  if (alsoLoad) alsoLoad();
  // Each cause once: a broken template is met by itself and by every scene using it; the scenes'
  // own follow-on errors ("does not load") and the files that fail on a name listed above as
  // defined twice add nothing to it.
  auto repeatsIndexProblem = [&](const std::string& line) {
    return std::any_of(indexProblems_.begin(), indexProblems_.end(),
                       [&](const std::string& p) { return line.find(p) != std::string::npos; });
  };
  std::set<std::string> seen(problems.begin(), problems.end());
  const auto& lines = world.log.lines();
  // The insert into `seen` stands last in the condition, so only lines that pass the other filters
  // are remembered, and a repeated one is dropped. Warnings are not collected here.
  for (std::size_t i = before; i < lines.size(); ++i)
    if (lines[i].severity == Log::Severity::Error && !followsEarlierError(lines[i].text) &&
        !repeatsIndexProblem(lines[i].text) && seen.insert(lines[i].text).second)
      problems.push_back(lines[i].text);
  // Rule errors go through the same set, so one that equals an earlier problem is listed once.
  for (std::string& p : ruleProblems)
    if (seen.insert(p).second) problems.push_back(std::move(p));
  return problems;
}

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/log/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class ContentProvider;
class Subsystem;
class InputState;
class PreferenceStore;

// Holds the running game: the scene and the objects kept across loads, time, the scheduler,
// the services (input, stored preferences, content, subsystems) and the frame loop.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time time;
  Random random;
  Log log;
  ProjectSettings project;
  TypeRegistry types;
  Scheduler& scheduler() { return *scheduler_; }

  // Services, owned elsewhere; set before the first frame.
  InputState* input = nullptr;
  PreferenceStore* prefs = nullptr;
  ContentProvider* content = nullptr;
  InputState& requireInput() const;
  PreferenceStore& requirePrefs() const;

  void addSubsystem(Subsystem* subsystem);
  void removeSubsystem(Subsystem* subsystem);
  // The first registered subsystem of type T, or nullptr.
  template <class T>
  T* subsystem() const {
    for (Subsystem* s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  // Scene objects. New objects are active roots of the scene unless given a parent.
  SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
  // Spawns a copy of a template at a world position and rotation (as a root, or under
  // `parent`); nullptr and an error line when the template does not exist.
  SceneObject* spawn(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                     SceneObject* parent = nullptr);
  SceneObject* spawn(const TemplateRef& templ, SceneObject* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` seconds of game time.
  void destroy(SceneObject* object, float delay = 0.f);
  void destroy(Component* component, float delay = 0.f);
  // Keeps a root object (and its children) alive across scene loads.
  void keepOnLoad(SceneObject* object);

  // Look-ups among active objects (scene and kept ones), in hierarchy order.
  SceneObject* findWithTag(const std::string& tag) const;
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  SceneObject* findByName(const std::string& name) const;
  // An object by path from a root ("Canvas/Panel"), active or not.
  SceneObject* findPath(const std::string& path) const;
  template <class T>
  T* findComponent() const {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
      if (found || !o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled() && !c->isDestroyed()) {
          found = t;
          return;
        }
    });
    return found;
  }
  // Visits every object (active or not) in hierarchy order.
  void forEachObject(const std::function<void(SceneObject&)>& visit) const;
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // Scenes. loadScene replaces the current scene at the end of the frame; an unknown name is
  // logged and changes nothing.
  void loadScene(const std::string& name);
  // Loads at once (start-up, tests); false when the scene does not load.
  bool loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  bool hasPendingSceneLoad() const { return !pendingScene_.empty(); }
  // Called before every scene load (the app flushes the stored preferences here).
  std::vector<std::function<void()>> beforeSceneLoad;

  // Messages: calls operation `op` on each component of `target` that has it; a returned
  // routine is started. Logs an error when nothing received it.
  void sendMessage(SceneObject& target, const std::string& op, const Value& arg = {});
  // Calls one operation of one component by name; false (error logged) when it has none.
  bool callOperation(Component& component, const std::string& op, const Value& arg = {});

  // Runs one frame of `realDelta` seconds.
  void runFrame(double realDelta);

  // Runs `call` for `component`, logging any failure with the component, object path and what
  // was being done; the frame goes on.
  template <class F>
  void guarded(Component* component, const char* what, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      reportFailure(component, what, e.what());
    }
  }
  void reportFailure(const Component* component, const char* what, const std::string& message);

  // State dump: scene name, log and every object with its components' fields.
  nlohmann::json dump() const;

  // Internal: attaches an object built by a content loader (as a root or under `parent`) and
  // activates it.
  SceneObject* attach(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
  // Internal: a new object not yet in the world (content loaders).
  std::unique_ptr<SceneObject> makeObject(const std::string& name);
  // Internal: moves a root out of / into the root list (re-parenting).
  std::unique_ptr<SceneObject> detachRoot(SceneObject* root);
  void adoptRoot(std::unique_ptr<SceneObject> root);
  // Internal: lifecycle from SceneObject.
  void componentAdded(Component& c);
  void hierarchyActivationChanged(SceneObject& object);
  void componentEnabledChanged(Component& c);

 private:
  // A copy of a template, not yet in the world; nullptr (logged) when there is none.
  std::unique_ptr<SceneObject> stageCopy(const TemplateRef& templ);
  void activateTree(SceneObject& object, bool parentActive);
  static void markInScene(SceneObject& object);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void joinPhases(Component& c);
  void leavePhases(Component& c);
  void runPhase(int phase, void (Component::*call)(), const char* what);
  void runFirstFrames();
  void destroyPending();
  void destroyNow(SceneObject& object);
  void destroyComponentNow(Component& c);
  void finishSceneLoad();
  void unloadScene();
  void collectPersistent();
  void compactPhase(int phase);

  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Subsystem*> subsystems_;
  std::vector<Component*> phaseLists_[3];
  bool phaseDirty_[3] = {false, false, false};
  std::vector<Component*> firstFramePending_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::string sceneName_;
  std::string pendingScene_;
  double physicsAccumulator_ = 0.0;
};

}  // namespace engine

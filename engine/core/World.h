#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ServiceRegistration.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace engine {

class ContentProvider;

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

  // Services (input, stored preferences, content, physics, sound...): one object per type,
  // owned elsewhere and reachable while the returned registration lives; keep it next to the
  // service. T is named explicitly (`provide<ContentProvider>(library)`), and looked up by
  // exactly that type. A service that is a Subsystem also gets the frame calls, in
  // registration order. Registering a second service of one type throws std::logic_error.
  template <class T>
  [[nodiscard]] ServiceRegistration provide(std::type_identity_t<T>& object) {
    if (service<T>())
      throw std::logic_error("service '" + demangledTypeName(typeid(T).name()) + "' is registered twice");
    Subsystem* frameCalls = nullptr;
    if constexpr (std::is_base_of_v<Subsystem, T>) frameCalls = &object;
    uint64_t id = services_->nextId++;
    services_->entries.push_back({&ServiceKey<T>::id, &object, frameCalls, id});
    return ServiceRegistration(services_, id);
  }
  // The service of type T, or nullptr.
  template <class T>
  T* service() const {
    for (const ServiceTable::Entry& e : services_->entries)
      if (e.key == &ServiceKey<T>::id) return static_cast<T*>(e.service);
    return nullptr;
  }
  // As service(), but raises MissingContent ("missing service 'T'") when there is none.
  template <class T>
  T& require() const {
    if (T* t = service<T>()) return *t;
    throw MissingContent("missing service '" + demangledTypeName(typeid(T).name()) + "'");
  }

  // Scene objects. New objects are active roots of the scene unless given a parent.
  SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
  // Spawns a copy of a template at a world position and rotation (as a root, or under
  // `parent`); nullptr and an error line when the template does not exist.
  SceneObject* spawn(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                     SceneObject* parent = nullptr);
  SceneObject* spawn(const TemplateRef& templ, SceneObject* parent = nullptr);
  // Copies a live object with its children, components, enabled flags and field values
  // (bound actions included) under `parent` (nullptr: a root), at the same local placement.
  // References into the copied tree point at the copy; others keep their targets. Returns the
  // copy, created and activated like a spawned template; nullptr (logged) when a field does not
  // copy.
  SceneObject* copyObject(const SceneObject& source, SceneObject* parent);
  // Destroys at the end of this frame, or after `delay` seconds of game time.
  void destroy(SceneObject* object, float delay = 0.f);
  void destroy(Component* component, float delay = 0.f);
  // Keeps a root object (and its children) alive across scene loads.
  void keepOnLoad(SceneObject* object);

  // Look-ups among active objects (scene and kept ones), in hierarchy order.
  SceneObject* findWithTag(const std::string& tag) const;
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  SceneObject* findByName(const std::string& name) const;
  // As findWithTag and findByName, but raise MissingContent naming what was looked for.
  SceneObject& requireWithTag(const std::string& tag) const;
  SceneObject& requireByName(const std::string& name) const;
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

  // Whether a message must find a receiver: Required logs an error when no component has the
  // operation; Optional (sent to whoever listens) is silent then.
  enum class Receivers { Required, Optional };
  // Messages: calls operation `op` on each component of `target` that has it; a returned
  // routine is started.
  void sendMessage(SceneObject& target, const std::string& op, const Value& arg = {},
                   Receivers receivers = Receivers::Required);
  // Sends to the first active object tagged `tag`. With no such object nothing is sent, one
  // warning line says so and the result is false.
  bool sendMessageToTag(const std::string& tag, const std::string& op, const Value& arg = {},
                        Receivers receivers = Receivers::Required);
  // Calls one operation of one component by name; false (error logged) when it has none.
  bool callOperation(Component& component, const std::string& op, const Value& arg = {});

  // Runs one frame of `realDelta` seconds.
  void runFrame(double realDelta);
  // A frame in which the game is held (a full-screen advert): real time since start-up runs
  // on, nothing of the game runs and its clocks stand still.
  void holdFrame(double realDelta);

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
  // Switches `object` and its children on or off as their flags say. Objects that go off are
  // switched off at once; the ones that come on are created as one batch.
  void activateTree(SceneObject& object, bool parentActive);
  // Objects that come on are pushed on wokenStack_.
  void switchTree(SceneObject& object, bool parentActive);
  // onCreate for every component of the batch (in hierarchy order), then onActivate for all.
  void createAndActivate(std::size_t batch);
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
  // Calls `call` on each registered subsystem, in registration order.
  template <class F>
  void forEachSubsystem(F&& call) {
    for (std::size_t i = 0; i < services_->entries.size(); ++i)
      if (Subsystem* s = services_->entries[i].subsystem) call(*s);
  }

  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::shared_ptr<ServiceTable> services_ = std::make_shared<ServiceTable>();
  std::vector<Component*> phaseLists_[3];
  bool phaseDirty_[3] = {false, false, false};
  std::vector<Component*> firstFramePending_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  // Objects being switched on (batches of nested activations, innermost on top) and the children
  // being walked; reused so that switching objects on and off allocates nothing.
  std::vector<Ref<SceneObject>> wokenStack_;
  std::vector<SceneObject*> childStack_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::string sceneName_;
  std::string pendingScene_;
  double physicsAccumulator_ = 0.0;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace engine {

class World;

std::string demangledTypeName(const char* mangled);
// The content name of component type T (or its C++ name for abstract bases).
template <class T>
std::string componentKindName() {
  if constexpr (requires(TypeInfo<T> & t) { T::describe(t); })
    return TypeInfo<T>::get().name();
  else
    return demangledTypeName(typeid(T).name());
}

// A scene object: name, tag, layer, active flag, transform (parent and children) and components.
// Created and destroyed through the World; handles to it are Ref<SceneObject>.
class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  // Physics layer index (project layers; 0 is the default layer).
  int layer = 0;

  World& world() const { return *world_; }
  // The own active flag.
  bool activeSelf() const { return activeSelf_; }
  // Active itself and all parents active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switches the object on or off; components of it and its children get their calls at once.
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }
  // True from a destroy request until the end of the frame.
  bool isDestroyPending() const { return destroyPending_; }
  // True once World::keepOnLoad marked it to survive scene loads.
  bool isKeptOnLoad() const { return persistent_; }

  // Transform. Positions in world units; rotations as quaternions or Euler angles in degrees
  // (applied z, then x, then y).
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p);
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s);
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  // Scale in the world (product of the local scales along the chain).
  glm::vec3 lossyScale() const;
  // Kept until the transform of this object or of a parent changes.
  const glm::mat4& localToWorld() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  // Bumped on every transform change of this object (not its parents).
  uint64_t transformVersion() const { return transformVersion_; }

  SceneObject* parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: a scene root), keeping its world placement when
  // `keepWorld`.
  void setParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t index) const;
  // The descendant at a path of child names ("Base/TextScore"), or nullptr.
  SceneObject* find(std::string_view path) const;
  // As find(), but raises MissingContent naming the path.
  SceneObject& require(std::string_view path) const;
  // Path from the scene root ("Canvas/Panel/Text").
  std::string path() const;
  bool isChildOf(const SceneObject* ancestor) const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(TypeInfo<T>::get()));
  }
  Component* addComponent(const TypeInfoBase& type);
  // First component of type T (or derived), whatever its enabled flag.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
  }
  // First component of T on this object or a descendant (active ones unless includeInactive).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // As getComponent, but raises MissingContent when there is none.
  template <class T>
  T& requireComponent() const {
    if (T* t = getComponent<T>()) return *t;
    throw MissingContent("object '" + path() + "' has no component " + componentKindName<T>());
  }

  // Sends a message: calls operation `op` on every component of this object that has it.
  void sendMessage(const std::string& op, const Value& arg = {});

  std::weak_ptr<const void> lifeToken() const { return life_; }

  // Loader use: adds a child to an object that is not yet in the world.
  void attachChild(std::unique_ptr<SceneObject> child);

 private:
  friend class World;
  std::unique_ptr<SceneObject> detachChild(SceneObject* child);
  void touchTransform();
  // Drops the kept localToWorld() of this object and its children. A kept matrix implies kept
  // matrices all the way up, so the walk stops at an object that has none.
  void forgetWorldMatrix();

  World* world_;
  std::shared_ptr<const void> life_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  uint64_t transformVersion_ = 0;
  mutable glm::mat4 worldMatrix_{1.f};
  mutable bool worldMatrixKept_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool destroyPending_ = false;
  bool persistent_ = false;
  bool inScene_ = false;  // attached to the world (false while staged by a loader)
};

template <class T>
T* firstComponentOf(SceneObject* object) {
  return object ? object->getComponent<T>() : nullptr;
}

// Euler angles (degrees, z then x then y) to a rotation and back.
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace engine

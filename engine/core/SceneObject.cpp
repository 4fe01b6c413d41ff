/*
 * Keeps a tree of objects in which each parent owns its children and the World owns the roots, and
 * derives world placement from local position, rotation and scale. World matrices are built on
 * demand, parents first, and then kept; a change to a transform or a parent drops the kept
 * matrices from that object downwards. Moving an object in the tree hands its ownership from one
 * holder to the next. The World is told about activation changes and new components only for
 * objects that are in the scene.
 */
#include "engine/core/SceneObject.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"

namespace engine {

// The shared char exists for its lifetime, not its value: weak pointers to it expire with the
// object, which is the kind of token Ref checks before using a target.
SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), life_(std::make_shared<char>(0)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag is already updated when the World is told, so it sees the new state.
  if (inScene_) world_->hierarchyActivationChanged(*this);
}

void SceneObject::touchTransform() {
  // The version rises only on the object that was changed. Its descendants lose their kept
  // matrices but keep their version numbers.
  ++transformVersion_;
  forgetWorldMatrix();
}

void SceneObject::forgetWorldMatrix() {
  // Stopping early is sound because building a matrix first builds those of all ancestors: if this
  // object has none, nothing below it has one either. Code that changes parent links must preserve
  // this.
  if (!worldMatrixKept_) return;
  worldMatrixKept_ = false;
  for (const auto& child : children_) child->forgetWorldMatrix();
}

void SceneObject::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  touchTransform();
}
void SceneObject::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  touchTransform();
}
void SceneObject::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  touchTransform();
}

const glm::mat4& SceneObject::localToWorld() const {
  if (!worldMatrixKept_) {
    // A point is scaled first, then rotated, then moved: with scale 2 and position (5, 0, 0),
    // local (1, 0, 0) lands at (7, 0, 0) for an unrotated root.
    const glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_) * glm::toMat4(localRotation_) *
                        glm::scale(glm::mat4(1.f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorld() * m : m;
    worldMatrixKept_ = true;
  }
  return worldMatrix_;
}

glm::vec3 SceneObject::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void SceneObject::setPosition(const glm::vec3& p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  // The world point is taken back into the parent's space: under an unrotated, unscaled parent at
  // (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
  glm::mat4 inv = glm::inverse(parent_->localToWorld());
  setLocalPosition(glm::vec3(inv * glm::vec4(p, 1.f)));
}

glm::quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::setRotation(const glm::quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 SceneObject::eulerAngles() const { return eulerFromQuat(rotation()); }
void SceneObject::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
glm::vec3 SceneObject::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void SceneObject::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

// Multiplies axis by axis and ignores rotation between levels, so under a rotated parent with
// uneven scale this only approximates the true world scale.
glm::vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 SceneObject::right() const { return rotation() * glm::vec3(1.f, 0.f, 0.f); }
glm::vec3 SceneObject::up() const { return rotation() * glm::vec3(0.f, 1.f, 0.f); }

void SceneObject::attachChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  // A matrix kept from the former place would be wrong here, and would also break the early stop
  // in forgetWorldMatrix.
  child->forgetWorldMatrix();
  children_.push_back(std::move(child));
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (it->get() == child) {
      // Ownership is moved out before the erase, which would otherwise destroy the child.
      std::unique_ptr<SceneObject> out = std::move(*it);
      children_.erase(it);
      out->parent_ = nullptr;
      out->forgetWorldMatrix();
      return out;
    }
  return nullptr;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  // Moving an object below itself or its own descendant would make a cycle of owners, and walks up
  // the parents would never end.
  if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(this))) return;
  // World values must be read now, while the old parent still defines them.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    self = parent_->detachChild(this);
  } else {
    self = world_->detachRoot(this);
  }
  if (!self) return;
  if (newParent)
    newParent->attachChild(std::move(self));
  else
    world_->adoptRoot(std::move(self));
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
    glm::vec3 s = worldScale;
    // Example: world scale 6 under a parent scale of 3 becomes local 2. A parent scale of 0 cannot
    // be divided out, so the world value is used directly.
    for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0.f ? worldScale[i] / parentScale[i] : worldScale[i];
    setLocalScale(s);
  }
  touchTransform();
  // A different parent can change whether the object is effectively active even though its own
  // flag stayed the same.
  if (inScene_) world_->hierarchyActivationChanged(*this);
}

SceneObject* SceneObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Takes the first live child with the right name at each level and never backtracks: with two
// children called "Panel", "Panel/Button" searches only the first. An empty path gives nullptr,
// not this object.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : at->children_)
      if (!c->destroyed_ && c->name == part) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject& SceneObject::require(std::string_view path) const {
  if (SceneObject* o = find(path)) return *o;
  throw MissingContent("object '" + this->path() + "' has no child '" + std::string(path) + "'");
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

Component* SceneObject::addComponent(const TypeInfoBase& type) {
  std::unique_ptr<Component> c = type.create();
  // Owner and type are set before the World hears of the component, so it can already ask for
  // both.
  c->object_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (inScene_) world_->componentAdded(*raw);
  return raw;
}

void SceneObject::sendMessage(const std::string& op, const Value& arg) { world_->sendMessage(*this, op, arg); }

std::string demangledTypeName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : mangled;
  // The demangler allocates its result with malloc, so it must be freed here; freeing null after a
  // failure does nothing.
  std::free(d);
  return out;
}

std::string objectPathOf(const SceneObject* object) { return object ? object->path() : std::string(); }

SceneObject& objectOfComponent(const Component* component) { return component->object(); }

// Angles apply z first, then x, then y: the matrix Ry * Rx * Rz.
glm::quat quatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

// Gives angles from 0 up to but not including 360, so -90 comes back as 270. They describe the
// same rotation but need not equal the angles it was set from.
glm::vec3 eulerFromQuat(const glm::quat& q) {
  float x = 0.f, y = 0.f, z = 0.f;
  glm::extractEulerAngleYXZ(glm::toMat4(glm::normalize(q)), y, x, z);
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0.f) deg[i] += 360.f;
    if (deg[i] >= 360.f) deg[i] -= 360.f;
    // Rounding noise around a full turn snaps to 0, so a hair under 360 does not read as almost a
    // whole turn.
    if (std::fabs(deg[i]) < 1e-4f || std::fabs(deg[i] - 360.f) < 1e-4f) deg[i] = 0.f;
  }
  return deg;
}

}  // namespace engine

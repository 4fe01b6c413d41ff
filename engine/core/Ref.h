#pragma once
#include <memory>
#include <string>

#include "engine/core/Errors.h"

namespace engine {

// A handle to a scene object or component that knows when its target is gone. Dereferencing an
// empty or dead handle raises MissingContent naming the field the handle came from.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }

  // The target, or nullptr when unset or destroyed.
  T* get() const {
    if (!raw_) return nullptr;
    if (life_.expired() || isDead(raw_)) return nullptr;
    return raw_;
  }
  T* operator->() const { return require(); }
  T& operator*() const { return *require(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

  void reset(T* target = nullptr) {
    raw_ = target;
    life_ = target ? lifeOf(target) : std::weak_ptr<const void>();
  }
  // The name used in errors (set by the reflection for fields).
  void setLabel(const char* label) { label_ = label; }
  const char* label() const { return label_; }

  // The target, or MissingContent naming the field.
  T* require() const {
    T* p = get();
    if (!p) throw MissingContent(std::string("reference '") + label_ + "' is not set or its target is gone");
    return p;
  }

 private:
  static std::weak_ptr<const void> lifeOf(T* target) { return target->lifeToken(); }
  static bool isDead(T* target) { return target->isDestroyed(); }

  T* raw_ = nullptr;
  std::weak_ptr<const void> life_;
  const char* label_ = "reference";
};

}  // namespace engine

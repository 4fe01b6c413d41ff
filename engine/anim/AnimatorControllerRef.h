#pragma once
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

// An animator controller (animations/<name>.controller.json) by name. Empty for none.
struct AnimatorControllerRef {
  std::string name;
  AnimatorControllerRef() = default;
  AnimatorControllerRef(std::string controllerName) : name(std::move(controllerName)) {}
  AnimatorControllerRef(const char* controllerName) : name(controllerName) {}
  bool empty() const { return name.empty(); }
  bool operator==(const AnimatorControllerRef&) const = default;
};

// Content gives the controller's name or null. A name with no controller file is rejected;
// when the world has animation content open, so is a controller that does not load.
template <>
struct FieldCodec<AnimatorControllerRef> {
  static void read(const nlohmann::json& j, AnimatorControllerRef& v, LoadContext& ctx);
  static nlohmann::json write(const AnimatorControllerRef& v) {
    return v.empty() ? nlohmann::json() : nlohmann::json(v.name);
  }
};

}  // namespace engine

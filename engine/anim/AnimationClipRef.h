#pragma once
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

// An animation clip (animations/<name>.anim.json) by name. Empty for none.
struct AnimationClipRef {
  std::string name;
  AnimationClipRef() = default;
  AnimationClipRef(std::string clipName) : name(std::move(clipName)) {}
  AnimationClipRef(const char* clipName) : name(clipName) {}
  bool empty() const { return name.empty(); }
  bool operator==(const AnimationClipRef&) const = default;
};

// Content gives the clip's name or null. A name with no clip file is rejected; when the world
// has animation content open, so is a clip that does not load (its own errors are logged).
template <>
struct FieldCodec<AnimationClipRef> {
  static void read(const nlohmann::json& j, AnimationClipRef& v, LoadContext& ctx);
  static nlohmann::json write(const AnimationClipRef& v) {
    return v.empty() ? nlohmann::json() : nlohmann::json(v.name);
  }
};

}  // namespace engine

#pragma once
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

// A sprite of content/sprites/sprites.json by name. Empty for none. Code may assign a plain
// name; content names are checked against the sprite list when the file loads.
struct SpriteRef {
  std::string name;
  SpriteRef() = default;
  SpriteRef(std::string spriteName) : name(std::move(spriteName)) {}
  SpriteRef(const char* spriteName) : name(spriteName) {}
  bool empty() const { return name.empty(); }
  bool operator==(const SpriteRef&) const = default;
};

// Content gives the sprite's name or null; a name the sprite list does not hold is rejected.
template <>
struct FieldCodec<SpriteRef> {
  static void read(const nlohmann::json& j, SpriteRef& v, LoadContext& ctx);
  static nlohmann::json write(const SpriteRef& v) { return v.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};

}  // namespace engine

/*
 * Names a template and ties that name to JSON fields: an empty name is written as null, any other
 * as a string, and reading takes a LoadContext.
 */
#pragma once
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

// A template by name (content/templates/<name>.json). Empty for none.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
  static void read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx);
  static nlohmann::json write(const TemplateRef& v) { return v.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};

}  // namespace engine

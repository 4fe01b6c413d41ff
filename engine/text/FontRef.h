#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

// A font family by name. Every family has a Latin and an Arabic face of one weight; the text
// shaper picks the face for each run, so content only chooses the weight.
struct FontRef {
  std::string name = "sans";
  FontRef() = default;
  FontRef(std::string familyName) : name(std::move(familyName)) {}
  FontRef(const char* familyName) : name(familyName) {}
  bool bold() const { return name == "sans-bold"; }
  bool operator==(const FontRef&) const = default;

  // The family names content may use: "sans", "sans-bold".
  static const std::vector<std::string>& families();
};

// Content gives a family name; any other name is rejected.
template <>
struct FieldCodec<FontRef> {
  static void read(const nlohmann::json& j, FontRef& v, LoadContext& ctx);
  static nlohmann::json write(const FontRef& v) { return v.name; }
};

}  // namespace engine

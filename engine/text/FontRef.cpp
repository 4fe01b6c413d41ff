/*
 * Checks a font name from JSON against the fixed family list, throwing a FieldError that names the
 * bad value and the accepted names.
 */
#include "engine/text/FontRef.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& FontRef::families() {
  static const std::vector<std::string> names = {"sans", "sans-bold"};
  return names;
}

void FieldCodec<FontRef>::read(const nlohmann::json& j, FontRef& v, LoadContext&) {
  if (!j.is_string()) throw FieldError("expected a font name, got " + jsonKind(j));
  std::string name = j.get<std::string>();
  const auto& names = FontRef::families();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    throw FieldError("unknown font '" + name + "' (fonts: " + known + ")");
  }
  // Assigned after both checks, so a rejected value leaves v as it was.
  v.name = std::move(name);
}

}  // namespace engine

/*
 * Keeps component types in a map keyed by their short name and finds them by that name or by a
 * namespace-qualified one.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/TypeInfo.h"

namespace engine {

void TypeRegistry::add(const TypeInfoBase& type) { types_[type.name()] = &type; }

const TypeInfoBase* TypeRegistry::find(const std::string& name) const {
  auto it = types_.find(name);
  if (it != types_.end()) return it->second;
  // "Namespace.Type" names the same type.
  std::size_t dot = name.rfind('.');
  // The split is at the last dot: "a.b.Door" looks up "Door" and matches if its namespace is
  // "a.b".
  if (dot != std::string::npos) {
    it = types_.find(name.substr(dot + 1));
    if (it != types_.end() && it->second->nameSpace() == name.substr(0, dot)) return it->second;
  }
  return nullptr;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : types_) out.push_back(k);
  return out;
}

}  // namespace engine

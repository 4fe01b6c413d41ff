#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

// The component types the content may name, by name.
class TypeRegistry {
 public:
  template <class T>
  void add() {
    add(TypeInfo<T>::get());
  }
  void add(const TypeInfoBase& type);
  const TypeInfoBase* find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, const TypeInfoBase*, std::less<>> types_;
};

}  // namespace engine

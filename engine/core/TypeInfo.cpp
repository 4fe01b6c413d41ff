/*
 * Converts loosely typed Value arguments to the C++ type wanted, and looks up fields and
 * operations by name. Each argumentAs specialization tries its own type first, then the
 * conversions it allows. An empty Value gives zero, false, null or an empty result, and whatever
 * is left throws a FieldError naming the expected and actual kind.
 */
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string outOfRange(float v, float lowest, float highest) {
  char text[96];
  std::snprintf(text, sizeof text, "expected a number from %g to %g, got %g", static_cast<double>(lowest),
                static_cast<double>(highest), static_cast<double>(v));
  return text;
}

template <>
float argumentAs<float>(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (std::holds_alternative<std::monostate>(v)) return 0.f;
  throw FieldError(std::string("expected a float argument, got ") + valueKindName(v));
}
// 4.0f gives 4 while 4.5f throws. The range is tested before the cast because converting a float
// that int can't hold is undefined; NaN fails the comparison with itself.
template <>
int argumentAs<int>(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  // A whole float converts only when an int holds it (2^31 and beyond do not, nor infinities).
  if (auto* f = std::get_if<float>(&v); f && std::floor(*f) == *f && *f >= -2147483648.f && *f < 2147483648.f)
    return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (std::holds_alternative<std::monostate>(v)) return 0;
  throw FieldError(std::string("expected an int argument, got ") + valueKindName(v));
}
// Floats are not accepted here: the int 1 gives true, but 1.0f throws.
template <>
bool argumentAs<bool>(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i != 0;
  if (std::holds_alternative<std::monostate>(v)) return false;
  throw FieldError(std::string("expected a bool argument, got ") + valueKindName(v));
}
template <>
std::string argumentAs<std::string>(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (std::holds_alternative<std::monostate>(v)) return {};
  throw FieldError(std::string("expected a string argument, got ") + valueKindName(v));
}
template <>
SceneObject* argumentAs<SceneObject*>(const Value& v) {
  if (auto* o = std::get_if<SceneObject*>(&v)) return *o;
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  throw FieldError(std::string("expected an object argument, got ") + valueKindName(v));
}
template <>
std::vector<int> argumentAs<std::vector<int>>(const Value& v) {
  if (auto* l = std::get_if<std::vector<int>>(&v)) return *l;
  if (std::holds_alternative<std::monostate>(v)) return {};
  throw FieldError(std::string("expected an int list argument, got ") + valueKindName(v));
}

// Searches in list order, so the first of two equal names wins. The result points into fields_ and
// is null for an unknown name.
const FieldInfo* TypeInfoBase::findField(const std::string& n) const {
  for (const FieldInfo& f : fields_)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfoBase::findOp(const std::string& n) const {
  for (const OpInfo& o : ops_)
    if (o.name == n) return &o;
  return nullptr;
}
}  // namespace engine

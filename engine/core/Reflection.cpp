/*
 * Converts loosely typed input into the C++ types that operations and fields expect: message
 * arguments arrive as a Value, content as JSON. Input of the wrong kind raises FieldError, and
 * ContentError can add the file, object, component and field around such a message. Object and
 * template references are checked through the LoadContext, so its implementation decides what a
 * path or name means. Lookups of types, fields and operations by name return nullptr when nothing
 * matches and leave the reaction to the caller.
 */
#include <cmath>
#include <cstdio>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace engine {

// The case numbers are the positions of the alternatives inside Value, so reordering that variant
// means reordering these cases too.
const char* valueKindName(const Value& v) {
  switch (v.index()) {
    case 0:
      return "nothing";
    case 1:
      return "float";
    case 2:
      return "int";
    case 3:
      return "string";
    case 4:
      return "object";
    case 5:
      return "int list";
    default:
      return "bool";
  }
}

ContentError::ContentError(std::string file_, std::string objectPath_, std::string component_, std::string field_,
                           std::string message_)
    : std::runtime_error([&] {
        // The base class is built before the fields, so the text is put together while the
        // parameters still hold their strings; the moves come afterwards. Empty parts are skipped:
        // with only a file and a message the result is "file: message".
        std::string s = file_;
        if (!objectPath_.empty()) s += ": object '" + objectPath_ + "'";
        if (!component_.empty()) s += ", component '" + component_ + "'";
        if (!field_.empty()) s += ", field '" + field_ + "'";
        return s + ": " + message_;
      }()),
      file(std::move(file_)),
      objectPath(std::move(objectPath_)),
      component(std::move(component_)),
      field(std::move(field_)),
      message(std::move(message_)) {}

template <>
float argumentAs<float>(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  // An int widens, so 3 arrives as 3.0, and a missing argument counts as 0. A bool is refused
  // here, although the int conversion accepts one.
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (std::holds_alternative<std::monostate>(v)) return 0.f;
  throw FieldError(std::string("expected a float argument, got ") + valueKindName(v));
}
template <>
int argumentAs<int>(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  // Only a whole float passes: 2.0 becomes 2, while 2.5 falls through to the error instead of
  // being cut off.
  if (auto* f = std::get_if<float>(&v); f && std::floor(*f) == *f) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (std::holds_alternative<std::monostate>(v)) return 0;
  throw FieldError(std::string("expected an int argument, got ") + valueKindName(v));
}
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
  // A missing argument and a stored null pointer look the same to the receiver.
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  throw FieldError(std::string("expected an object argument, got ") + valueKindName(v));
}
template <>
std::vector<int> argumentAs<std::vector<int>>(const Value& v) {
  if (auto* l = std::get_if<std::vector<int>>(&v)) return *l;
  if (std::holds_alternative<std::monostate>(v)) return {};
  throw FieldError(std::string("expected an int list argument, got ") + valueKindName(v));
}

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

// Only the address is kept, so the type description must outlive the registry. Adding a second
// type with the same name replaces the first.
void TypeRegistry::add(const TypeInfoBase& type) { types_[type.name()] = &type; }

const TypeInfoBase* TypeRegistry::find(const std::string& name) const {
  auto it = types_.find(name);
  if (it != types_.end()) return it->second;
  // "Namespace.Type" names the same type.
  std::size_t dot = name.rfind('.');
  // The split is at the last dot: "A.B.Door" looks up "Door" and accepts it only if its namespace
  // is exactly "A.B". A bare "Door" was already matched above whatever its namespace.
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

std::string jsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // The JSON parser stores 5 as unsigned and -5 as signed; error texts treat both as the same
    // kind.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unknown value";
  }
}

// Null and the empty string both mean "no object". A path that is given but leads nowhere is an
// error, so a misspelt reference stops the read instead of quietly becoming unset.
SceneObject* resolveObjectField(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw FieldError("expected an object path (string) or null, got " + jsonKind(j));
  std::string path = j.get<std::string>();
  if (path.empty()) return nullptr;
  SceneObject* o = ctx.resolveObject(path);
  if (!o) throw FieldError("dangling reference: no object at path '" + path + "' in this file");
  return o;
}

void FieldCodec<Ref<SceneObject>>::read(const nlohmann::json& j, Ref<SceneObject>& v, LoadContext& ctx) {
  // The lookup runs first and may throw, so a failed read leaves the old target in place. The
  // handle's label survives either way, because reset does not touch it.
  v.reset(resolveObjectField(j, ctx));
}

nlohmann::json FieldCodec<Ref<SceneObject>>::write(const Ref<SceneObject>& v) {
  // A destroyed target is written as null, just like an unset one. World::copyObject passes this
  // output straight to read, where a path inside the copied tree leads to the matching copy, so
  // both sides must agree on the path format.
  return v.get() ? nlohmann::json(objectPathOf(v.get())) : nlohmann::json();
}

namespace {
// Callers check the list's length first, since indexing a const JSON array does no bounds check.
// The element number in the error counts from 0.
float readNumber(const nlohmann::json& j, std::size_t i) {
  if (!j[i].is_number())
    throw FieldError("element " + std::to_string(i) + " is " + jsonKind(j[i]) + ", expected a number");
  return j[i].get<float>();
}
}  // namespace

void FieldCodec<glm::vec2>::read(const nlohmann::json& j, glm::vec2& v, LoadContext&) {
  if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y], got " + jsonKind(j));
  v = {readNumber(j, 0), readNumber(j, 1)};
}

void FieldCodec<glm::vec3>::read(const nlohmann::json& j, glm::vec3& v, LoadContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 2)) throw FieldError("expected [x, y, z], got " + jsonKind(j));
  // Two numbers are enough, with z becoming 0: [4, 7] reads as (4, 7, 0). All elements are
  // converted before v is assigned, so a bad one leaves v unchanged.
  v = {readNumber(j, 0), readNumber(j, 1), j.size() == 3 ? readNumber(j, 2) : 0.f};
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& v, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    // The length selects the format, so alpha is parsed only from the nine-character form and
    // otherwise stays 255, fully opaque.
    if (s.size() == 7 && s[0] == '#')
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    else if (s.size() == 9 && s[0] == '#')
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!ok) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    // Bytes are scaled to 0..1: "#ff8000" gives about (1, 0.502, 0, 1).
    v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour, got " + jsonKind(j));
  // List channels are taken as they are, neither divided by 255 nor clamped, so content writes
  // 0..1 here. A missing fourth number means alpha 1.
  v = {readNumber(j, 0), readNumber(j, 1), readNumber(j, 2), j.size() == 4 ? readNumber(j, 3) : 1.f};
}

void FieldCodec<TemplateRef>::read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.name.clear();
    return;
  }
  if (!j.is_string()) throw FieldError("expected a template name, got " + jsonKind(j));
  std::string name = j.get<std::string>();
  // An empty name is allowed and means the same as null. An unknown name throws before v changes,
  // so the mistake shows up at load time and not at first use.
  if (!name.empty() && !ctx.hasTemplate(name)) throw FieldError("dangling reference: no template named '" + name + "'");
  v.name = name;
}

int ProjectSettings::layerIndex(const std::string& name) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

// Sets one bit per named layer: names at indices 0 and 4 give binary 10001, which is 17. Unknown
// names add nothing and raise no error.
uint32_t ProjectSettings::layerMask(const std::vector<std::string>& names) const {
  uint32_t mask = 0;
  for (const std::string& n : names) {
    int i = layerIndex(n);
    // The upper bound keeps the shift inside the 32-bit mask; shifting by 32 or more would be
    // undefined.
    if (i >= 0 && i < 32) mask |= 1u << i;
  }
  return mask;
}

int ProjectSettings::sortingLayerIndex(const std::string& name) const {
  for (std::size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == name) return static_cast<int>(i);
  return -1;
}

bool ProjectSettings::hasTag(const std::string& tag) const {
  for (const std::string& t : tags)
    if (t == tag) return true;
  return false;
}

bool ProjectSettings::layersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
  // Layers beyond the last mask row collide by default. Only row a is consulted, so (a, b) and (b,
  // a) agree only if both rows carry the matching bit.
  if (static_cast<std::size_t>(a) >= collides.size()) return true;
  return (collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

}  // namespace engine

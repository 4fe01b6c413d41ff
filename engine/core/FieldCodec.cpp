/*
 * Turns JSON from content files into typed values and back, and throws a FieldError when a value
 * does not fit. Floats go through floatFromJson, object paths through resolveObjectField and asset
 * names through readAssetName, so each range or lookup rule has one home. The LoadContext answers
 * what a path or an asset name stands for. The read() methods here assign the field after all its
 * parts are read, so a throw leaves the old value in place.
 */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"

namespace engine {

std::string jsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // The JSON library keeps signed and unsigned integers as separate types; messages call both an
    // integer.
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

double doubleFromJson(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + jsonKind(j));
  const double d = j.get<double>();
  // NaN has to be stopped here: each comparison with it is false, so the range test in
  // floatFromJson would let it through.
  if (!std::isfinite(d)) throw FieldError("expected a finite number, got " + j.dump());
  return d;
}

float floatFromJson(const nlohmann::json& j) {
  const double d = doubleFromJson(j);
  // The test is made on the double, before the conversion could lose the value. 1e39 is refused
  // and 1e38 passes; a tiny number such as 1e-50 also passes and becomes 0.
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", d);
    throw FieldError(std::string("number ") + text + " is out of range (at most 3.4e38 either way)");
  }
  return static_cast<float>(d);
}

// Expects an integer value; the callers test that first.
bool fitsInt(const nlohmann::json& j) {
  // Unsigned values are compared as unsigned, because reading them as long long could turn them
  // negative: 2^64 - 1 would become -1 and seem to fit.
  if (j.is_number_unsigned()) return j.get<unsigned long long>() <= static_cast<unsigned long long>(INT32_MAX);
  long long x = j.get<long long>();
  return x >= INT32_MIN && x <= INT32_MAX;
}

// Null and "" both mean no object. A path that finds nothing throws instead of giving nullptr, so
// a mistyped path is not mistaken for an empty reference.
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
  v.reset(resolveObjectField(j, ctx));
}

nlohmann::json FieldCodec<Ref<SceneObject>>::write(const Ref<SceneObject>& v) {
  // An empty reference becomes null, which read() takes back as none.
  return v.get() ? nlohmann::json(objectPathOf(v.get())) : nlohmann::json();
}

namespace {
float readNumber(const nlohmann::json& j, std::size_t i) {
  if (!j[i].is_number())
    throw FieldError("element " + std::to_string(i) + " is " + jsonKind(j[i]) + ", expected a number");
  try {
    return floatFromJson(j[i]);
  } catch (const FieldError& e) {
    // Thrown anew to add the position: [0, 1e39] gives "element 1: number 1e+39 is out of range"
    // and so on.
    throw FieldError("element " + std::to_string(i) + ": " + e.what());
  }
}
}  // namespace

void FieldCodec<glm::vec2>::read(const nlohmann::json& j, glm::vec2& v, LoadContext&) {
  if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y], got " + jsonKind(j));
  v = {readNumber(j, 0), readNumber(j, 1)};
}

void FieldCodec<glm::vec3>::read(const nlohmann::json& j, glm::vec3& v, LoadContext&) {
  // Two numbers are accepted as well, with z set to 0: [4, 5] becomes (4, 5, 0).
  if (!j.is_array() || (j.size() != 3 && j.size() != 2)) throw FieldError("expected [x, y, z], got " + jsonKind(j));
  v = {readNumber(j, 0), readNumber(j, 1), j.size() == 3 ? readNumber(j, 2) : 0.f};
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& v, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Alpha starts at 255, so the six-digit form is opaque. "#ff8000" reads as 255, 128, 0 and
    // 255, which gives about (1, 0.502, 0, 1).
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    if (s.size() == 7 && s[0] == '#')
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    else if (s.size() == 9 && s[0] == '#')
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!ok) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    return;
  }
  // A list holds the components themselves, not 0 to 255; with three numbers alpha is 1.
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour, got " + jsonKind(j));
  v = {readNumber(j, 0), readNumber(j, 1), readNumber(j, 2), j.size() == 4 ? readNumber(j, 3) : 1.f};
}

Value valueFromJson(const nlohmann::json& j) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Integers must be tested before numbers in general, since is_number() is true for them too.
  // That way 2 becomes an int and 2.0 a float.
  if (j.is_number_integer()) {
    if (!fitsInt(j)) throw FieldError("integer argument out of range");
    return static_cast<int>(j.get<long long>());
  }
  if (j.is_number()) return floatFromJson(j);
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array()) {
    std::vector<int> list;
    for (const auto& e : j) {
      // One element of another kind refuses the whole list: [1, 2.0] throws, as 2.0 is stored as a
      // floating-point number. An empty list gives an empty integer list.
      if (!e.is_number_integer()) throw FieldError("expected a list of integers as the argument");
      if (!fitsInt(e)) throw FieldError("integer argument out of range");
      list.push_back(static_cast<int>(e.get<long long>()));
    }
    return list;
  }
  throw FieldError("expected an argument of null, number, string, boolean or integer list, got " + jsonKind(j));
}

nlohmann::json valueToJson(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* l = std::get_if<std::vector<int>>(&v)) return *l;
  // The path is a plain string in JSON, so valueFromJson would give back a string and not the
  // object.
  if (auto* o = std::get_if<SceneObject*>(&v)) return *o ? nlohmann::json(objectPathOf(*o)) : nlohmann::json();
  return nullptr;
}

const char* assetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Template:
      return "template";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::AnimationClip:
      return "animation clip";
    case AssetKind::AnimatorController:
      return "animator controller";
  }
  return "asset";
}

std::string readAssetName(const nlohmann::json& j, AssetKind kind, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (!j.is_string()) throw FieldError(std::string("expected a ") + assetKindName(kind) + " name, got " + jsonKind(j));
  std::string name = j.get<std::string>();
  // An empty name means no asset, like null, and must not reach the lookup, which would look for
  // an asset called "".
  if (name.empty()) return name;
  // The lookup answers with empty text when the name is good, so any other answer serves directly
  // as the error message.
  if (std::string problem = ctx.assetProblem(kind, name); !problem.empty()) throw FieldError(problem);
  return name;
}

void FieldCodec<TemplateRef>::read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx) {
  v.name = readAssetName(j, AssetKind::Template, ctx);
}

}  // namespace engine

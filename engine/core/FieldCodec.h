#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Errors.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {

class SceneObject;
class Component;

// Reads and writes one field type in content files and state dumps. Libraries add
// specialisations for their own asset handles. read() throws FieldError with what was expected.
// Numeric types also name their `channels` (the numbers animation eases between keys) and give
// `channel(value, index)`, the number of channel `index`.
template <class V, class Enable = void>
struct FieldCodec;

// A plain record (a struct of named fields) describes itself with
// `static void describe(RecordInfo<R>&)`; its codec is in Record.h.
template <class R>
class RecordInfo;
template <class R>
concept IsRecord = requires(RecordInfo<R>& info) {
  R::describe(info);
};

std::string jsonKind(const nlohmann::json& j);
// A JSON number as a float or double: throws FieldError when it is not a number, not finite or
// beyond the type's range (1e39 is no float: it would load as infinity).
float floatFromJson(const nlohmann::json& j);
double doubleFromJson(const nlohmann::json& j);
// Whether an integer JSON value fits an int (values past 2^63 included).
bool fitsInt(const nlohmann::json& j);
std::string objectPathOf(const SceneObject* object);
SceneObject* resolveObjectField(const nlohmann::json& j, LoadContext& ctx);
// An asset name field: a string, or null for none (""). A name the content does not hold exactly
// once throws FieldError saying so.
std::string readAssetName(const nlohmann::json& j, AssetKind kind, LoadContext& ctx);
// Defined in SceneObject.h.
template <class T>
T* firstComponentOf(SceneObject* object);
SceneObject& objectOfComponent(const Component* component);

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& v, LoadContext&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer())
      v = j.get<long long>() != 0;
    else
      throw FieldError("expected a boolean, got " + jsonKind(j));
  }
  static nlohmann::json write(const bool& v) { return v; }
};
template <>
struct FieldCodec<int> {
  static void read(const nlohmann::json& j, int& v, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, got " + jsonKind(j));
    if (!fitsInt(j)) throw FieldError("integer out of range");
    v = static_cast<int>(j.get<long long>());
  }
  static nlohmann::json write(const int& v) { return v; }
};
template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& v, LoadContext&) { v = floatFromJson(j); }
  static nlohmann::json write(const float& v) { return v; }
  // One channel, named by the field alone.
  static constexpr std::array<const char*, 1> channels{""};
  static float& channel(float& v, std::size_t) { return v; }
};
template <>
struct FieldCodec<double> {
  static void read(const nlohmann::json& j, double& v, LoadContext&) { v = doubleFromJson(j); }
  static nlohmann::json write(const double& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + jsonKind(j));
    v = j.get<std::string>();
  }
  static nlohmann::json write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<glm::vec2> {
  static void read(const nlohmann::json& j, glm::vec2& v, LoadContext&);
  static nlohmann::json write(const glm::vec2& v) { return {v.x, v.y}; }
  static constexpr std::array<const char*, 2> channels{"x", "y"};
  static float& channel(glm::vec2& v, std::size_t i) { return i == 0 ? v.x : v.y; }
};
template <>
struct FieldCodec<glm::vec3> {
  static void read(const nlohmann::json& j, glm::vec3& v, LoadContext&);
  static nlohmann::json write(const glm::vec3& v) { return {v.x, v.y, v.z}; }
  static constexpr std::array<const char*, 3> channels{"x", "y", "z"};
  static float& channel(glm::vec3& v, std::size_t i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
};
// Colours: "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& v, LoadContext&);
  static nlohmann::json write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
  static constexpr std::array<const char*, 4> channels{"r", "g", "b", "a"};
  static float& channel(Color& v, std::size_t i) { return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a; }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const nlohmann::json& j, E& v, LoadContext& ctx) {
    int x = 0;
    FieldCodec<int>::read(j, x, ctx);
    v = static_cast<E>(x);
  }
  static nlohmann::json write(const E& v) { return static_cast<int>(v); }
};
// A scene object by its path in the same file; null for none.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static void read(const nlohmann::json& j, Ref<SceneObject>& v, LoadContext& ctx);
  static nlohmann::json write(const Ref<SceneObject>& v);
};
// A component by the path of its object: the object's first component of that type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    SceneObject* object = resolveObjectField(j, ctx);
    if (!object) {
      v.reset();
      return;
    }
    T* c = firstComponentOf<T>(object);
    if (!c) throw FieldError("object '" + objectPathOf(object) + "' has no component of the referenced type");
    v.reset(c);
  }
  static nlohmann::json write(const Ref<T>& v) {
    return v.get() ? nlohmann::json(objectPathOf(&objectOfComponent(v.get()))) : nlohmann::json();
  }
};
template <class V>
struct FieldCodec<std::vector<V>> {
  static void read(const nlohmann::json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + jsonKind(j));
    v.clear();
    v.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      V element{};
      try {
        FieldCodec<V>::read(j[i], element, ctx);
      } catch (const FieldError& e) {
        // Records name the element in the field path ("points[2].x").
        if constexpr (IsRecord<V>) throw e.within("[" + std::to_string(i) + "]");
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      }
      v.push_back(std::move(element));
    }
  }
  static nlohmann::json write(const std::vector<V>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const V& element : v) out.push_back(FieldCodec<V>::write(element));
    return out;
  }
};

// The content form of a Value (arguments of bound actions, animation events, scripted
// messages): null, a number (integer or float), a string, a boolean or a list of integers.
// Throws FieldError for anything else.
Value valueFromJson(const nlohmann::json& j);
// The content form of `v`; a scene object is written as its path.
nlohmann::json valueToJson(const Value& v);

}  // namespace engine

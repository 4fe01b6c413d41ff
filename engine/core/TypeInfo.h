#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

class Component;

// Phases a component type takes part in through per-phase lists (only when it overrides them).
enum Phase : uint8_t { PhaseFirstFrame = 1, PhaseFrame = 2, PhasePhysicsStep = 4 };

// "expected a number from <lowest> to <highest>, got <v>".
std::string outOfRange(float v, float lowest, float highest);

// Stores one value, decoded in advance, into a field of a component of the described type.
using FieldAssign = std::function<void(Component&)>;

// One described field: read from content files (unless read-only) and written to state dumps.
struct FieldInfo {
  std::string name;
  bool readOnly = false;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
  // Names the reference handles of the field after it, for errors (null when not a reference).
  std::function<void(Component&)> label;

  // Animation of content settings (state fields have neither of these). The numeric channels
  // of the field's codec ("" for a number, "x"/"y"/"z" of vectors, "r"/"g"/"b"/"a" of colours),
  // empty for other types, and the setter of channel i.
  std::vector<std::string> channels;
  std::function<void(Component&, std::size_t channel, float value)> setChannel;
  // Decodes a content value through the field's codec into a setter of that value; throws
  // FieldError when it does not fit. Null for references and lists, which do not animate.
  std::function<FieldAssign(const nlohmann::json&, LoadContext&)> decodeAssign;
};

// One operation callable by name (messages, scheduled calls, bound actions, animation events).
struct OpInfo {
  std::string name;
  // The argument kind it takes: "none", "float", "int", "string", "object", "int list", "bool".
  std::string argKind;
  bool returnsRoutine = false;
  // Calls the operation. A routine it returns is moved into *routine. Throws FieldError when the
  // argument does not fit.
  std::function<void(Component&, const Value&, Routine* routine)> call;
};

// A rule across the settings of one component (a minimum above its maximum, an interval of 0):
// `problem` returns why the settings do not fit, or "" when they do. The loader tests it once
// every field of the file is read and rejects the file naming `field`.
struct FieldRule {
  std::string field;
  std::function<std::string(const Component&)> problem;
};

// The reflection of one component type: its name, fields and operations, described once.
class TypeInfoBase {
 public:
  virtual ~TypeInfoBase() = default;
  const std::string& name() const { return name_; }
  const std::string& nameSpace() const { return nameSpace_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<OpInfo>& ops() const { return ops_; }
  const std::vector<FieldRule>& rules() const { return rules_; }
  const FieldInfo* findField(const std::string& name) const;
  const OpInfo* findOp(const std::string& name) const;
  uint8_t phases() const { return phases_; }
  // A new component of this type with its defaults, its reference fields labelled.
  virtual std::unique_ptr<Component> create() const = 0;

 protected:
  std::string name_, nameSpace_;
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
  std::vector<FieldRule> rules_;
  uint8_t phases_ = 0;
};

template <class T>
struct IsRefField : std::false_type {};
template <class T>
struct IsRefField<Ref<T>> : std::true_type {};
template <class T>
struct IsRefField<std::vector<Ref<T>>> : std::true_type {};
template <class T>
struct IsListField : std::false_type {};
template <class T>
struct IsListField<std::vector<T>> : std::true_type {};

// Converts a message argument to a parameter type; throws FieldError when it does not fit.
template <class A>
A argumentAs(const Value& v);

// The description of T. T has `static void describe(TypeInfo<T>&)` that names it and lists its
// fields and operations.
template <class T>
class TypeInfo final : public TypeInfoBase {
 public:
  static const TypeInfo& get() {
    static const TypeInfo info;
    return info;
  }

  // Keeps the base's name() reachable next to the naming call below.
  using TypeInfoBase::name;
  TypeInfo& name(const char* n, const char* ns = "") {
    name_ = n;
    nameSpace_ = ns;
    return *this;
  }
  // A setting of the content files.
  template <class V, class C>
  TypeInfo& field(const char* fieldName, V C::*member) {
    return addField(fieldName, member, false);
  }
  // A number setting content may give only from `lowest` to `highest`: a content error past
  // them; animation keeps it inside.
  template <class C>
  TypeInfo& field(const char* fieldName, float C::*member, float lowest, float highest) {
    addField(fieldName, member, false);
    FieldInfo& f = fields_.back();
    auto read = [lowest, highest](const nlohmann::json& j, LoadContext& ctx) {
      float v = 0.f;
      FieldCodec<float>::read(j, v, ctx);
      if (!(v >= lowest && v <= highest)) throw FieldError(outOfRange(v, lowest, highest));
      return v;
    };
    f.read = [member, read](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      static_cast<T&>(c).*member = read(j, ctx);
    };
    f.decodeAssign = [member, read](const nlohmann::json& j, LoadContext& ctx) -> FieldAssign {
      const float v = read(j, ctx);
      return [member, v](Component& c) { static_cast<T&>(c).*member = v; };
    };
    f.setChannel = [member, lowest, highest](Component& c, std::size_t, float value) {
      static_cast<T&>(c).*member = value >= lowest ? (value <= highest ? value : highest) : lowest;
    };
    return *this;
  }
  // A rule on the settings content gives (see FieldRule); `problem(const T&)` returns a text.
  template <class F>
  TypeInfo& rule(const char* fieldName, F problem) {
    rules_.push_back(
        {fieldName, [problem](const Component& c) { return std::string(problem(static_cast<const T&>(c))); }});
    return *this;
  }
  // Run-time state: shown in dumps, not settable from content.
  template <class V, class C>
  TypeInfo& state(const char* fieldName, V C::*member) {
    return addField(fieldName, member, true);
  }
  // An operation callable by name, of the type or a base of it; zero or one parameter,
  // returning void or Routine.
  template <class R, class C, class... A>
  TypeInfo& op(const char* opName, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "the operation must belong to the type or a base of it");
    static_assert(sizeof...(A) <= 1, "operations take at most one argument");
    static_assert(std::is_same_v<R, void> || std::is_same_v<R, Routine>, "operations return void or Routine");
    OpInfo info;
    info.name = opName;
    info.returnsRoutine = std::is_same_v<R, Routine>;
    info.argKind = kindOf<A...>();
    info.call = [fn](Component& c, const Value& arg, Routine* out) {
      T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        (void)arg;
        if constexpr (std::is_same_v<R, Routine>)
          *out = (self.*fn)();
        else
          (self.*fn)();
      } else {
        if constexpr (std::is_same_v<R, Routine>)
          *out = (self.*fn)(argumentAs<std::decay_t<A>>(arg)...);
        else
          (self.*fn)(argumentAs<std::decay_t<A>>(arg)...);
      }
    };
    ops_.push_back(std::move(info));
    return *this;
  }

  std::unique_ptr<Component> create() const override {
    auto c = std::make_unique<T>();
    for (const FieldInfo& f : fields_)
      if (f.label) f.label(*c);
    return c;
  }

 private:
  TypeInfo() {
    T::describe(*this);
    using Base = Component;
    if (!std::is_same_v<decltype(&T::onFirstFrame), void (Base::*)()>) phases_ |= PhaseFirstFrame;
    if (!std::is_same_v<decltype(&T::onFrame), void (Base::*)()>) phases_ |= PhaseFrame;
    if (!std::is_same_v<decltype(&T::onPhysicsStep), void (Base::*)()>) phases_ |= PhasePhysicsStep;
  }

  template <class V, class C>
  TypeInfo& addField(const char* fieldName, V C::*member, bool readOnly) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
    FieldInfo f;
    f.name = fieldName;
    f.readOnly = readOnly;
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<V>::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return FieldCodec<V>::write(static_cast<const T&>(c).*member); };
    if (!readOnly) addAnimation<V>(f, member);
    if constexpr (IsRefField<V>::value) {
      const char* label = fieldName;
      f.label = [member, label](Component& c) {
        auto& v = static_cast<T&>(c).*member;
        if constexpr (requires { v.setLabel(label); })
          v.setLabel(label);
        else
          for (auto& r : v) r.setLabel(label);
      };
    }
    fields_.push_back(std::move(f));
    return *this;
  }

  template <class V, class C>
  static void addAnimation(FieldInfo& f, V C::*member) {
    if constexpr (requires(V & v) { FieldCodec<V>::channel(v, std::size_t{0}); }) {
      for (const char* channel : FieldCodec<V>::channels) f.channels.emplace_back(channel);
      f.setChannel = [member](Component& c, std::size_t i, float value) {
        FieldCodec<V>::channel(static_cast<T&>(c).*member, i) = value;
      };
    }
    if constexpr (!IsRefField<V>::value && !IsListField<V>::value && std::is_default_constructible_v<V> &&
                  std::is_copy_assignable_v<V>) {
      f.decodeAssign = [member](const nlohmann::json& j, LoadContext& ctx) -> FieldAssign {
        V value{};
        FieldCodec<V>::read(j, value, ctx);
        return [member, value](Component& c) { static_cast<T&>(c).*member = value; };
      };
    }
  }

  template <class... A>
  static std::string kindOf() {
    if constexpr (sizeof...(A) == 0)
      return "none";
    else
      return kindOfOne<std::decay_t<A>...>();
  }
  template <class A>
  static std::string kindOfOne() {
    if constexpr (std::is_same_v<A, float>)
      return "float";
    else if constexpr (std::is_same_v<A, int>)
      return "int";
    else if constexpr (std::is_same_v<A, bool>)
      return "bool";
    else if constexpr (std::is_same_v<A, std::string>)
      return "string";
    else if constexpr (std::is_same_v<A, SceneObject*>)
      return "object";
    else if constexpr (std::is_same_v<A, std::vector<int>>)
      return "int list";
    else
      static_assert(sizeof(A) == 0, "unsupported operation parameter type");
  }
};

}  // namespace engine

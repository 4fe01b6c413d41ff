#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// The description of a plain record R: its named fields, read from a JSON object and written
// back as one. R has `static void describe(RecordInfo<R>&)`; a component field of type R or
// std::vector<R> then reads and dumps like any other field.
template <class R>
class RecordInfo {
 public:
  struct Field {
    std::string name;
    std::function<void(R&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const R&)> write;
  };

  static const RecordInfo& get() {
    static const RecordInfo info;
    return info;
  }

  template <class V>
  RecordInfo& field(const char* name, V R::*member) {
    fields_.push_back(
        {name, [member](R& r, const nlohmann::json& j, LoadContext& ctx) { FieldCodec<V>::read(j, r.*member, ctx); },
         [member](const R& r) { return FieldCodec<V>::write(r.*member); }});
    return *this;
  }
  // A number content may give only from `lowest` to `highest`.
  RecordInfo& field(const char* name, float R::*member, float lowest, float highest) {
    fields_.push_back({name,
                       [member, lowest, highest](R& r, const nlohmann::json& j, LoadContext&) {
                         const float v = floatFromJson(j);
                         if (!(v >= lowest && v <= highest)) throw FieldError(outOfRange(v, lowest, highest));
                         r.*member = v;
                       },
                       [member](const R& r) { return FieldCodec<float>::write(r.*member); }});
    return *this;
  }
  const std::vector<Field>& fields() const { return fields_; }

 private:
  RecordInfo() { R::describe(*this); }
  std::vector<Field> fields_;
};

// A record in content: {"name": value, ...}; fields left out keep their defaults, an unknown
// name is an error. Errors carry the path below the component field (".waitTime").
template <class R>
struct FieldCodec<R, std::enable_if_t<IsRecord<R>>> {
  static void read(const nlohmann::json& j, R& v, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected an object of named fields, got " + jsonKind(j));
    const auto& fields = RecordInfo<R>::get().fields();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto* f = findField(fields, it.key());
      if (!f) throw FieldError("." + it.key(), "unknown field");
      try {
        f->read(v, it.value(), ctx);
      } catch (const FieldError& e) {
        throw e.within("." + it.key());
      }
    }
  }
  static nlohmann::json write(const R& v) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : RecordInfo<R>::get().fields()) out[f.name] = f.write(v);
    return out;
  }

 private:
  static const typename RecordInfo<R>::Field* findField(const std::vector<typename RecordInfo<R>::Field>& fields,
                                                        const std::string& name) {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
};

}  // namespace engine

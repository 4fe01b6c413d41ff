#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class World;

// One action bound in a scene file: call operation `operation` on the component of type
// `component` of object `target`, with an optional argument. Content form:
//   {"target": "Path/To/Object", "component": "TypeName", "operation": "OpName", "argument": 5}
// An empty `component` sends the operation as a message to every component of the target;
// component "SceneObject" with operation "SetActive" and true/false switches the target on or off.
struct BoundAction {
  Ref<SceneObject> target;
  std::string component;
  std::string operation;
  Value argument;

  // Runs the action; errors (target gone, no such component or operation, argument of the
  // wrong kind) are logged against `owner` and do not stop the caller.
  void invoke(World& world, Component* owner) const;
  // Runs every action of `list` in order; one failing does not stop the others.
  static void invokeAll(const std::vector<BoundAction>& list, World& world, Component* owner);
};

template <>
struct FieldCodec<BoundAction> {
  static void read(const nlohmann::json& j, BoundAction& v, LoadContext& ctx);
  static nlohmann::json write(const BoundAction& v);
};

}  // namespace engine

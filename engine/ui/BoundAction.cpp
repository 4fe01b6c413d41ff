/*
 * Runs the actions that scene content binds to events, and converts them to and from JSON. Reading
 * checks the shape of the JSON and fills in target, component, operation and argument. Running
 * resolves the target, then picks one of three routes by the component text: the object itself, a
 * message to the object, or an operation on a matching component. Failures are thrown inside
 * World::guarded, which is given the owner, so a list carries on with its next action.
 */
#include "engine/ui/BoundAction.h"

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// "Velorra.VLRGameController" and "VLRGameController" both name the type.
bool typeMatches(const Component& c, const std::string& name) {
  const TypeInfoBase& t = c.type();
  if (t.name() == name) return true;
  // The empty check keeps a type without a namespace from matching a name such as ".Button".
  return !t.nameSpace().empty() && t.nameSpace() + "." + t.name() == name;
}
}  // namespace

void BoundAction::invoke(World& world, Component* owner) const {
  world.guarded(owner, "bound action", [&] {
    // Resolved on each run and inside the guard, so a target that is gone fails this action alone.
    SceneObject* object = target.require();
    if (operation.empty()) throw MissingContent("bound action on '" + object->path() + "' names no operation");
    // Tested before the component search, so this name never reaches a component.
    if (component == "SceneObject") {
      const bool* on = std::get_if<bool>(&argument);
      if (operation != "SetActive" || !on)
        throw MissingContent("a 'SceneObject' action is \"SetActive\" with true or false");
      object->setActive(*on);
      return;
    }
    if (component.empty()) {
      world.sendMessage(*object, operation, argument);
      return;
    }
    // The call goes to the first live component of the type; a second one of the same type on the
    // object is not reached.
    for (const auto& c : object->components()) {
      if (c->isDestroyed() || !typeMatches(*c, component)) continue;
      if (!c->type().findOp(operation))
        throw MissingContent("component '" + component + "' on '" + object->path() + "' has no operation '" +
                             operation + "'");
      world.callOperation(*c, operation, argument);
      return;
    }
    throw MissingContent("object '" + object->path() + "' has no component '" + component + "'");
  });
}

void BoundAction::invokeAll(const std::vector<BoundAction>& list, World& world, Component* owner) {
  // A copy: an action may change the list it came from (a button rebinding itself).
  std::vector<BoundAction> copy = list;
  for (const BoundAction& a : copy) a.invoke(world, owner);
}

void FieldCodec<BoundAction>::read(const nlohmann::json& j, BoundAction& v, LoadContext& ctx) {
  if (!j.is_object())
    throw FieldError("expected an action {target, component, operation, argument}, got " + jsonKind(j));
  // Unknown keys are refused so that a misspelt optional key, such as "arguments", fails at load
  // instead of being ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
      throw FieldError("unknown action key '" + it.key() + "'");
  if (!j.contains("target")) throw FieldError("action without 'target'");
  if (!j.contains("operation") || !j["operation"].is_string()) throw FieldError("action without an 'operation' name");
  try {
    FieldCodec<Ref<SceneObject>>::read(j["target"], v.target, ctx);
  } catch (const FieldError& e) {
    throw FieldError(std::string("target: ") + e.what());
  }
  v.target.setLabel("action target");
  v.component = j.value("component", std::string());
  v.operation = j["operation"].get<std::string>();
  v.argument = j.contains("argument") ? valueFromJson(j["argument"]) : Value{};
  // The same rule as in invoke(), applied at load so that bad content is reported before the
  // action is triggered.
  if (v.component == "SceneObject" && (v.operation != "SetActive" || !std::holds_alternative<bool>(v.argument)))
    throw FieldError("a 'SceneObject' action is operation \"SetActive\" with the argument true or false");
}

nlohmann::json FieldCodec<BoundAction>::write(const BoundAction& v) {
  nlohmann::json out{{"target", FieldCodec<Ref<SceneObject>>::write(v.target)},
                     {"component", v.component},
                     {"operation", v.operation}};
  // An argument holding monostate leaves the key out.
  if (!std::holds_alternative<std::monostate>(v.argument)) out["argument"] = valueToJson(v.argument);
  return out;
}

}  // namespace engine

#pragma once
#include <string>
#include <variant>
#include <vector>

namespace engine {

class SceneObject;

// The argument of a message, a bound action or an operation called by name: nothing, a float,
// an integer, a string, a scene object, a list of integers, or a flag. Its content form is read
// and written by valueFromJson and valueToJson (FieldCodec.h).
using Value = std::variant<std::monostate, float, int, std::string, SceneObject*, std::vector<int>, bool>;

// Human-readable form of a value's kind, for error messages.
const char* valueKindName(const Value& value);

}  // namespace engine

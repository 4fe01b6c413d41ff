#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace engine {

class SceneObject;
class World;

// A keyframed animation of an object and its children, read from a content file:
//   {"length": 0.5, "loop": false,
//    "curves": [{"path": "Body", "field": "position.y", "keys": [[0, 0], [0.25, 0.4], [0.5, 0]]},
//               {"path": "Lamp", "component": "Lantern", "field": "tint.a", "keys": [[0, 1], [0.5, 0]]}],
//    "events": [{"time": 0.5, "operation": "Spawn", "argument": 1}]}
// `path` is a child path below the animated object ("" for itself). A curve with a `component`
// animates a field of the object's first component of that type, through the type's reflection:
// a number field ("alpha") or a numeric channel of one ("tint.a", "offset.x") eases linearly
// between keys; any other field (a name, a flag, a whole colour) holds each key, read by the
// field's codec, until the next. A curve without a component animates the object itself: position.x/y/z,
// rotation (z degrees), scale (uniform), scale.x/y/z (local transform, eased) and active (held).
class AnimationClip {
 public:
  // What a curve without a component animates on its object.
  enum class ObjectChannel { PositionX, PositionY, PositionZ, Rotation, Scale, ScaleX, ScaleY, ScaleZ, Active };
  struct Key {
    float time = 0.f;
    float number = 0.f;  // eased curves
    bool flag = false;   // the object's active flag
    FieldAssign assign;  // held component fields
  };
  struct Curve {
    std::string path;
    // The component type and field animated; null for the object's own channels.
    const TypeInfoBase* component = nullptr;
    const FieldInfo* field = nullptr;
    // The field's numeric channel eased between keys; -1 when the keys hold whole values.
    int channel = -1;
    ObjectChannel objectChannel = ObjectChannel::PositionX;
    std::vector<Key> keys;  // sorted by time, never empty
  };
  struct Event {
    float time = 0.f;
    std::string operation;
    Value argument;
  };

  std::string name;
  // Seconds; defaults to the last key or event.
  float length = 0.f;
  bool loop = false;
  std::vector<Curve> curves;
  std::vector<Event> events;  // sorted by time

  // Reads a clip, resolving component types by `world.types`; throws ContentError naming
  // `file`, the curve and the name when it does not fit.
  static AnimationClip fromJson(const nlohmann::json& j, const std::string& name, const std::string& file,
                                World& world);

  // Poses `root` and its children at `time` seconds (clamped to the clip). Returns the number
  // of curves whose object or component was missing.
  int sample(SceneObject& root, float time) const;
  // Calls `fire` for every event with from < time <= to (from < 0 includes events at 0).
  void eventsBetween(float from, float to, const std::function<void(const Event&)>& fire) const;
};

}  // namespace engine

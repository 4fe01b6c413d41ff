#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Value.h"

namespace engine {

class SceneObject;

// A keyframed animation of an object and its children, read from a content file:
//   {"length": 0.5, "loop": false,
//    "curves": [{"path": "body", "property": "position.y", "keys": [[0, 0], [0.25, 0.4], [0.5, 0]]}],
//    "events": [{"time": 0.5, "operation": "Spawn", "argument": 1}]}
// `path` is a child path below the animated object ("" for itself). Properties:
// position.x/y/z, rotation (z degrees), scale (uniform), scale.x/y/z (local transform);
// color.r/g/b/a and alpha (of the sprite renderer, else the image, else the text label; alpha
// drives a canvas group when the object has one); sprite (sprite renderer or image) and active.
// Numbers ease linearly between keys; sprite and active hold each key until the next.
class AnimationClip {
 public:
  struct Key {
    float time = 0.f;
    float number = 0.f;
    std::string text;
    bool flag = false;
  };
  struct Curve {
    std::string path;
    std::string property;
    std::vector<Key> keys;  // sorted by time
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

  // Reads a clip; throws ContentError naming `file` and the field when it does not fit.
  static AnimationClip fromJson(const nlohmann::json& j, const std::string& name, const std::string& file);

  // Poses `root` and its children at `time` seconds (clamped to the clip). Returns the number
  // of curves whose object or component was missing.
  int sample(SceneObject& root, float time) const;
  // Calls `fire` for every event with from < time <= to (from < 0 includes events at 0).
  void eventsBetween(float from, float to, const std::function<void(const Event&)>& fire) const;
};

}  // namespace engine

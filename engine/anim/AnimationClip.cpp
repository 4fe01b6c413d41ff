/*
 * Builds clips from JSON and applies them to scene objects at a given time. fromJson checks the
 * structure, binds each curve to a channel of the object itself or to a reflected component field,
 * and sorts keys and events by time. sample depends on that work: it looks keys up by binary
 * search and expects every curve to have at least one. The component, field and channel chosen
 * while reading decide which member of a key is filled, and the same choice later tells sample
 * which member to read. A misfit throws, so no half-read clip is returned.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/ContentProvider.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
using ObjectChannel = AnimationClip::ObjectChannel;

struct ObjectChannelName {
  const char* name;
  ObjectChannel channel;
};
// The names accepted in "field" when a curve gives no component, matched exactly. The position and
// scale entries end up as vector indices in setObjectChannel, so their enumerators must stay in x,
// y, z order.
const ObjectChannelName kObjectChannels[] = {
    {"position.x", ObjectChannel::PositionX}, {"position.y", ObjectChannel::PositionY},
    {"position.z", ObjectChannel::PositionZ}, {"rotation", ObjectChannel::Rotation},
    {"scale", ObjectChannel::Scale},          {"scale.x", ObjectChannel::ScaleX},
    {"scale.y", ObjectChannel::ScaleY},       {"scale.z", ObjectChannel::ScaleZ},
    {"active", ObjectChannel::Active}};

// Field values in a clip are read like scene fields, in a file that holds no objects.
class ClipLoadContext final : public LoadContext {
 public:
  explicit ClipLoadContext(World& world) : world_(world) {}
  World& world() override { return world_; }
  SceneObject* resolveObject(const std::string&) override { return nullptr; }
  // Sprites and other assets named by keys are checked against the world's content when it has
  // one (a world without content, as in tests, takes any name).
  std::string assetProblem(AssetKind kind, const std::string& name) override {
    auto* content = world_.service<ContentProvider>();
    return content ? content->assetProblem(kind, name) : std::string();
  }

 private:
  World& world_;
};

float numberAt(const std::vector<AnimationClip::Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().number;
  if (t >= keys.back().time) return keys.back().number;
  // Finds the first key strictly later than t. The two returns above leave t strictly between the
  // first and last times, so the result is neither begin nor end and the key before it exists. Two
  // inner keys at the same time make a jump: just before that time the first is approached, from
  // that time on the second is the start.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationClip::Key& k) { return v < k.time; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  float span = b.time - a.time;
  return span <= 0.f ? b.number : a.number + (b.number - a.number) * (t - a.time) / span;
}

// The last key at or before t, or the first key when t is earlier than all of them. With keys at 0
// and 0.5, t = 0.49 gives the first and t = 0.5 the second. The result refers into `keys`, so it
// lasts only as long as that vector is unchanged.
const AnimationClip::Key& heldAt(const std::vector<AnimationClip::Key>& keys, float t) {
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationClip::Key& k) { return v < k.time; });
  return it == keys.begin() ? keys.front() : *(it - 1);
}

// Types are compared by address, so a curve must hold the same type descriptor that the
// component's type() returns. Destroyed components still in the list are passed over, which lets a
// later one of the same type be found.
Component* componentOfType(SceneObject& o, const TypeInfoBase& type) {
  for (const auto& c : o.components())
    if (&c->type() == &type && !c->isDestroyed()) return c.get();
  return nullptr;
}

void setObjectChannel(SceneObject& o, ObjectChannel channel, float v) {
  switch (channel) {
    case ObjectChannel::PositionX:
    case ObjectChannel::PositionY:
    case ObjectChannel::PositionZ: {
      glm::vec3 p = o.localPosition();
      // PositionX, Y and Z map to indices 0, 1 and 2. The other two axes are read back and written
      // unchanged, so separate curves for x and y on one object add up instead of overwriting each
      // other.
      p[int(channel) - int(ObjectChannel::PositionX)] = v;
      o.setLocalPosition(p);
      break;
    }
    case ObjectChannel::Rotation: {
      glm::vec3 e = o.localEulerAngles();
      e.z = v;
      o.setLocalEulerAngles(e);
      break;
    }
    // Writes all three axes. Curves are applied in clip order, so a "scale.x" curve listed after a
    // "scale" curve overrides it on x, and one listed before it is lost.
    case ObjectChannel::Scale:
      o.setLocalScale({v, v, v});
      break;
    case ObjectChannel::ScaleX:
    case ObjectChannel::ScaleY:
    case ObjectChannel::ScaleZ: {
      glm::vec3 s = o.localScale();
      s[int(channel) - int(ObjectChannel::ScaleX)] = v;
      o.setLocalScale(s);
      break;
    }
    // The active flag is not a number; sample handles it before it would get here.
    case ObjectChannel::Active:
      break;
  }
}

// The field of `type` named `name` ("color.a": field "color", channel "a"); throws FieldError
// saying why it cannot be animated.
void resolveField(AnimationClip::Curve& curve, const TypeInfoBase& type, const std::string& name) {
  std::string fieldName = name, channelName;
  // The whole name is tried first, so a field whose own name contains a dot is found as it stands.
  // Only then is it split at the last dot: "tint.a" becomes field "tint" and channel "a".
  const FieldInfo* field = type.findField(name);
  if (std::size_t dot = name.rfind('.'); !field && dot != std::string::npos) {
    fieldName = name.substr(0, dot);
    channelName = name.substr(dot + 1);
    field = type.findField(fieldName);
  }
  if (!field) throw FieldError("component type '" + type.name() + "' has no field '" + fieldName + "'");
  if (field->readOnly) throw FieldError("'" + type.name() + "." + fieldName + "' is run-time state, not animatable");
  curve.component = &type;
  curve.field = field;
  // A field with exactly one channel is searched even when no channel was named, so it never falls
  // through to held whole values. A field with several channels and none named goes on below.
  if (!channelName.empty() || field->channels.size() == 1) {
    auto it = std::find(field->channels.begin(), field->channels.end(), channelName);
    if (it == field->channels.end()) {
      std::string known;
      for (const std::string& c : field->channels) known += (known.empty() ? "" : ", ") + c;
      throw FieldError("'" + type.name() + "." + fieldName + "' has no numeric channel '" + channelName + "'" +
                       (known.empty() ? "" : " (channels: " + known + ")"));
    }
    curve.channel = int(it - field->channels.begin());
    return;
  }
  // Here the channel stays -1, which marks the keys as whole values. They need the field's
  // decoder, so a field without one is refused.
  if (!field->decodeAssign) throw FieldError("'" + type.name() + "." + fieldName + "' is not animatable");
}
}  // namespace

AnimationClip AnimationClip::fromJson(const nlohmann::json& j, const std::string& name, const std::string& file,
                                      World& world) {
  // The file names the clip; errors in a curve also name the component type it animates.
  std::string curveComponent;
  auto fail = [&](const std::string& where, const std::string& what) -> ContentError {
    return ContentError(file, "", curveComponent, where, what);
  };
  // Times, lengths and key values: finite numbers within a float's range.
  auto number = [&](const nlohmann::json& v, const std::string& where) {
    try {
      return floatFromJson(v);
    } catch (const FieldError& e) {
      throw fail(where, e.what());
    }
  };
  if (!j.is_object()) throw fail("file", "expected an object");
  // Unknown settings are errors rather than ignored, so a misspelt "loop" cannot quietly leave a
  // clip that does not loop.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "length" && it.key() != "loop" && it.key() != "curves" && it.key() != "events")
      throw fail(it.key(), "unknown clip setting");
  ClipLoadContext context(world);
  AnimationClip clip;
  clip.name = name;
  // Latest time among keys and events, used as the length when none is given. Starting at 0 keeps
  // that length from being negative even if all times are.
  float last = 0.f;
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) throw fail("curves", "expected a list");
    for (std::size_t i = 0; i < j["curves"].size(); ++i) {
      const auto& c = j["curves"][i];
      std::string where = "curves[" + std::to_string(i) + "]";
      if (!c.is_object() || !c.contains("field") || !c["field"].is_string())
        throw fail(where, "expected {path, component, field, keys}");
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "path" && it.key() != "component" && it.key() != "field" && it.key() != "keys")
          throw fail(where + "." + it.key(), "unknown curve setting");
      if (c.contains("path") && !c["path"].is_string()) throw fail(where + ".path", "expected a child path");
      Curve curve;
      curve.path = c.value("path", std::string());
      std::string fieldName = c["field"].get<std::string>();
      if (c.contains("component")) {
        if (!c["component"].is_string()) throw fail(where + ".component", "expected a component type name");
        std::string typeName = c["component"].get<std::string>();
        // Set before the type is looked up so that the error for an unknown type names it too. It
        // is cleared once the curve is stored; otherwise errors in a later curve without a
        // component, or in an event, would carry this name.
        curveComponent = typeName;
        const TypeInfoBase* type = world.types.find(typeName);
        if (!type) throw fail(where + ".component", "unknown component type '" + typeName + "'");
        try {
          resolveField(curve, *type, fieldName);
        } catch (const FieldError& e) {
          throw fail(where + ".field", e.what());
        }
      } else {
        auto it = std::find_if(std::begin(kObjectChannels), std::end(kObjectChannels),
                               [&](const ObjectChannelName& o) { return fieldName == o.name; });
        if (it == std::end(kObjectChannels))
          throw fail(where + ".field", "unknown object field '" + fieldName +
                                           "' (a component's field needs \"component\": its type name)");
        curve.objectChannel = it->channel;
      }
      // An empty list must be refused here because numberAt and heldAt take the first key without
      // checking.
      if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
        throw fail(where + ".keys", "expected a non-empty list of [time, value]");
      for (std::size_t k = 0; k < c["keys"].size(); ++k) {
        const auto& kj = c["keys"][k];
        std::string kw = where + ".keys[" + std::to_string(k) + "]";
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) throw fail(kw, "expected [time, value]");
        Key key;
        key.time = number(kj[0], kw);
        const auto& v = kj[1];
        // Each key fills one member: `assign` for whole field values, `flag` for the object's
        // active state, `number` for eased values. sample makes the same choice, so a new kind of
        // curve has to be added in both places.
        if (curve.field && curve.channel < 0) {
          try {
            key.assign = curve.field->decodeAssign(v, context);
          } catch (const FieldError& e) {
            throw fail(kw, e.what());
          }
        } else if (!curve.field && curve.objectChannel == ObjectChannel::Active) {
          if (!v.is_boolean()) throw fail(kw, "expected true or false");
          key.flag = v.get<bool>();
        } else {
          key.number = number(v, kw);
        }
        last = std::max(last, key.time);
        curve.keys.push_back(std::move(key));
      }
      // Sorting lets the file list keys in any order. It is stable so that of keys with equal
      // times heldAt picks the one listed last in the file.
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const Key& a, const Key& b) { return a.time < b.time; });
      clip.curves.push_back(std::move(curve));
      curveComponent.clear();
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) throw fail("events", "expected a list");
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
      const auto& e = j["events"][i];
      std::string where = "events[" + std::to_string(i) + "]";
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("operation") ||
          !e["operation"].is_string())
        throw fail(where, "expected {time, operation, argument}");
      Event ev;
      ev.time = number(e["time"], where + ".time");
      ev.operation = e["operation"].get<std::string>();
      try {
        // An event without an argument carries a default-constructed Value.
        ev.argument = e.contains("argument") ? valueFromJson(e["argument"]) : Value{};
      } catch (const FieldError& err) {
        throw fail(where + ".argument", err.what());
      }
      last = std::max(last, ev.time);
      clip.events.push_back(std::move(ev));
    }
    // Events at the same time keep their file order, which is also the order in which
    // eventsBetween fires them.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  }
  if (j.contains("length") && !j["length"].is_number()) throw fail("length", "expected a number");
  // A given length wins over the content, even when shorter: with keys up to 0.5 and a length of
  // 0.3, sample never goes past 0.3. A negative length becomes 0. Without a length the same keys
  // give 0.5.
  clip.length = j.contains("length") ? std::max(0.f, number(j["length"], "length")) : last;
  if (j.contains("loop") && !j["loop"].is_boolean()) throw fail("loop", "expected true or false");
  clip.loop = j.value("loop", false);
  return clip;
}

int AnimationClip::sample(SceneObject& root, float time) const {
  // Time is clamped, not wrapped: with a length of 0.5, a time of 0.6 gives the end pose even for
  // a looping clip. Callers that loop must wrap the time first.
  float t = std::clamp(time, 0.f, length);
  int missing = 0;
  for (const Curve& c : curves) {
    SceneObject* o = c.path.empty() ? &root : root.find(c.path);
    if (!o) {
      // A missing object or component is counted and only its own curve skipped, so the rest of
      // the pose is still applied.
      ++missing;
      continue;
    }
    if (!c.component) {
      if (c.objectChannel == ObjectChannel::Active) {
        bool on = heldAt(c.keys, t).flag;
        // setActive is called only on a change, not at every sample of a held flag.
        if (o->activeSelf() != on) o->setActive(on);
      } else {
        setObjectChannel(*o, c.objectChannel, numberAt(c.keys, t));
      }
      continue;
    }
    Component* target = componentOfType(*o, *c.component);
    if (!target) {
      ++missing;
      continue;
    }
    // Eased channels are set through the numeric channel; whole values run the decoded assignment
    // of the held key, and do so at each sample, not just when the key changes.
    if (c.channel >= 0)
      c.field->setChannel(*target, std::size_t(c.channel), numberAt(c.keys, t));
    else
      heldAt(c.keys, t).assign(*target);
  }
  return missing;
}

void AnimationClip::eventsBetween(float from, float to, const std::function<void(const Event&)>& fire) const {
  // The interval is open at `from` and closed at `to`, so back-to-back calls fire an event once:
  // one at 0.2 fires in (0, 0.2] and not again in (0.2, 0.4].
  for (const Event& e : events)
    if (e.time > from && e.time <= to) fire(e);
}

}  // namespace engine

/*
 * Replays a JSON timeline of input, messages and field writes, keyed by frame. Names::of() first
 * collects the names the project's bindings define; load() reads the file and hands its text to
 * parse(), which checks the events against those names and keeps each one as its JSON object.
 * apply() then looks up one frame's events and passes them to the input state and the world. It
 * repeats none of parse()'s checks, so a new kind of event needs its checks there and its action
 * in apply().
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "engine/ads/ScriptedAdService.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputState.h"
#include "engine/io/RegularFile.h"

InputScript::Names InputScript::Names::of(const engine::InputBindings& project) {
  Names names;
  auto addKeys = [&names](const std::vector<engine::InputBindings::Source>& sources) {
    // Only key sources count, by what follows the first colon: a text "key:space" gives "space". A
    // text without a colon is kept whole, since npos + 1 wraps to 0.
    for (const auto& source : sources)
      if (source.kind == engine::InputBindings::Source::Kind::Key)
        names.keys.insert(source.text.substr(source.text.find(':') + 1));
  };
  for (const auto& [name, sources] : project.buttons()) {
    names.buttons.insert(name);
    addKeys(sources);
  }
  for (const auto& [name, axis] : project.axes()) {
    names.axes.insert(name);
    addKeys(axis.negative);
    addKeys(axis.positive);
  }
  for (const auto& entry : project.touch()) names.touch.insert(entry.first);
  return names;
}

InputScript InputScript::load(const std::string& path, const Names& names) {
  std::string text, error;
  switch (engine::RegularFile::read(path, kMaxFileBytes, &text, &error)) {
    case engine::RegularFile::Result::Read:
      return parse(text, path, names);
    case engine::RegularFile::Result::Missing:
      throw std::runtime_error(path + ": no such file");
    case engine::RegularFile::Result::Refused:
    case engine::RegularFile::Result::Failed:
      break;
  }
  throw std::runtime_error(path + ": " + error);
}

InputScript InputScript::parse(const std::string& text, const std::string& file, const Names& names) {
  nlohmann::json doc = engine::ContentLibrary::parseJson(text, file);
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
    throw std::runtime_error(file + ": an input script is an object with a list \"events\"");
  InputScript script;
  std::size_t index = 0;
  for (const auto& e : doc["events"]) {
    std::string where = file + ": event " + std::to_string(index++);
    // contains() comes before [] here and below because e is const, and [] on a const object must
    // not be given a missing key. The JSON parser stores 30 as unsigned, but not -1 or 30.0, so
    // those two are refused.
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_unsigned())
      throw std::runtime_error(where + ": needs a non-negative integer \"frame\"");
    bool known = false;
    // One known key is enough, but an event may hold several: each one present is checked below
    // and carried out by apply().
    for (const char* k : {"button", "axis", "touchButton", "touchAxis", "key", "send", "set", "ads"})
      known = known || e.contains(k);
    if (!known)
      throw std::runtime_error(where + ": needs one of button, axis, touchButton, touchAxis, key, send, set, ads");
    if (e.contains("ads")) {
      if (!e["ads"].is_string()) throw std::runtime_error(where + ": \"ads\" needs an advert script");
      try {
        // A trial parse whose result is dropped: a bad advert script fails at load with its event
        // named, not in the middle of a run.
        engine::ScriptedAdService::parse(e["ads"].get<std::string>());
      } catch (const std::invalid_argument& error) {
        throw std::runtime_error(where + ": " + error.what());
      }
    }
    if ((e.contains("button") || e.contains("touchButton") || e.contains("key")) &&
        (!e.contains("down") || !e["down"].is_boolean()))
      throw std::runtime_error(where + ": a button or key event needs \"down\": true or false");
    if ((e.contains("axis") || e.contains("touchAxis")) && (!e.contains("value") || !e["value"].is_number()))
      throw std::runtime_error(where + ": an axis event needs a number \"value\"");
    // A name the project does not have would do nothing at all: a typo, reported as one.
    auto requireName = [&](const char* field, const char* what,
                           std::initializer_list<const std::set<std::string>*> sets, const char* where_defined) {
      if (!e.contains(field)) return;
      if (!e[field].is_string()) throw std::runtime_error(where + ": \"" + field + "\" needs a name");
      const std::string name = e[field].get<std::string>();
      // Being in one of the sets is enough: a "button" may name only a touch control, since
      // apply() presses both forms.
      for (const auto* set : sets)
        if (set->count(name)) return;
      throw std::runtime_error(where + ": no " + what + " '" + name + "' in project.json's input (" + where_defined +
                               ")");
    };
    requireName("button", "button", {&names.buttons, &names.touch}, "buttons and touch controls");
    requireName("axis", "axis", {&names.axes, &names.touch}, "axes and touch controls");
    requireName("touchButton", "touch control", {&names.touch}, "touch controls");
    requireName("touchAxis", "touch control", {&names.touch}, "touch controls");
    requireName("key", "key", {&names.keys}, "keys bound to buttons and axes");
    if (e.contains("send")) {
      const auto& s = e["send"];
      // The two contains() are equal when both keys or neither is there, so exactly one way to
      // find the target is left.
      if (!s.is_object() || !s.contains("message") || !s["message"].is_string() ||
          (s.contains("tag") == s.contains("name")))
        throw std::runtime_error(where + ": \"send\" needs a \"message\" and one of \"tag\" or \"name\"");
      int args = 0;
      for (const char* k : {"float", "int", "string", "bool"}) args += s.contains(k) ? 1 : 0;
      if (args > 1) throw std::runtime_error(where + ": \"send\" carries at most one argument");
      // "float" takes 7 as well as 7.2, while "int" refuses 7.0, which JSON holds as a float.
      if ((s.contains("float") && !s["float"].is_number()) || (s.contains("int") && !s["int"].is_number_integer()) ||
          (s.contains("string") && !s["string"].is_string()) || (s.contains("bool") && !s["bool"].is_boolean()))
        throw std::runtime_error(where + ": the argument of \"send\" does not have its named type");
      // Tries the conversion apply() will make, so a value the engine refuses is reported here
      // with its event.
      try {
        for (const char* k : {"float", "int", "string", "bool"})
          if (s.contains(k)) engine::valueFromJson(s[k]);
      } catch (const engine::FieldError& error) {
        throw std::runtime_error(where + ": the argument of \"send\": " + error.what());
      }
    }
    if (e.contains("set")) {
      const auto& s = e["set"];
      if (!s.is_object() || (s.contains("tag") == s.contains("name")) || !s.contains("component") ||
          !s["component"].is_string() || !s.contains("field") || !s["field"].is_string() || !s.contains("value") ||
          !s["value"].is_number())
        throw std::runtime_error(where +
                                 ": \"set\" needs one of \"tag\" or \"name\", a \"component\", a \"field\" and a "
                                 "number \"value\"");
      const double v = s["value"].get<double>();
      // applySet() reads the value as a float, and converting a double beyond a float's range is
      // undefined: 1e39 is refused, as FLT_MAX is about 3.4e38.
      if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw std::runtime_error(where + ": the \"value\" of \"set\" must be finite and fit a float");
    }
    // A multimap keeps equal keys in the order they were added, so events of one frame run in file
    // order; the file itself need not be sorted by frame.
    script.events_.emplace(e["frame"].get<uint64_t>(), e);
  }
  return script;
}

// The map is sorted, so its last key is the highest frame. 0 stands both for an empty script and
// for one whose events are all at frame 0.
uint64_t InputScript::lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

namespace {

// Writes one number field through its animation setter; what does not fit is one error line.
void applySet(const nlohmann::json& s, uint64_t frame, engine::World& world) {
  const std::string type = s["component"].get<std::string>(), field = s["field"].get<std::string>();
  const std::string what = "input script: set " + type + "." + field + " at frame " + std::to_string(frame);
  engine::SceneObject* target = s.contains("tag") ? world.findWithTag(s["tag"].get<std::string>())
                                                  : world.findByName(s["name"].get<std::string>());
  // A target that is missing at this frame is an error in the log, not an exception: the run goes
  // on.
  if (!target) {
    world.log.error(what + ": no active object");
    return;
  }
  for (const auto& c : target->components()) {
    if (c->typeName() != type) continue;
    const engine::FieldInfo* info = c->type().findField(field);
    // The value goes through channel 0, so the field must have a setter and exactly one channel,
    // with an empty name; a field split into several channels is refused.
    if (!info || !info->setChannel || info->channels.size() != 1 || !info->channels[0].empty()) {
      world.log.error(what + ": no number field of that name");
      return;
    }
    info->setChannel(*c, 0, s["value"].get<float>());
    return;
  }
  world.log.error(what + ": '" + target->path() + "' has no such component");
}

}  // namespace

// Takes only events whose frame equals `frame`, so a frame the caller skips loses its events.
// Within one event the order is fixed, whatever the order of its keys in the file: controls, then
// adverts, then the message, then the field.
void InputScript::apply(uint64_t frame, engine::InputState& input, engine::World& world) const {
  auto [begin, end] = events_.equal_range(frame);
  for (auto it = begin; it != end; ++it) {
    const nlohmann::json& e = it->second;
    // A scripted player presses the named control whichever way the game reads it: as a
    // standard button or axis and as the touch control of the same name.
    if (e.contains("button")) {
      input.setButton(e["button"].get<std::string>(), e["down"].get<bool>());
      input.setTouchButton(e["button"].get<std::string>(), e["down"].get<bool>());
    }
    if (e.contains("touchButton")) input.setTouchButton(e["touchButton"].get<std::string>(), e["down"].get<bool>());
    if (e.contains("key")) input.setKey(e["key"].get<std::string>(), e["down"].get<bool>());
    // Axes hold [-1, 1]; clamped as a double, a value past a float's range stays defined.
    auto axisValue = [&] { return static_cast<float>(std::clamp(e["value"].get<double>(), -1.0, 1.0)); };
    if (e.contains("axis")) {
      input.setAxis(e["axis"].get<std::string>(), axisValue());
      input.setTouchAxis(e["axis"].get<std::string>(), axisValue());
    }
    if (e.contains("touchAxis")) input.setTouchAxis(e["touchAxis"].get<std::string>(), axisValue());
    // dynamic_cast gives null for a null service too, so a world without adverts also ends in the
    // warning.
    if (e.contains("ads")) {
      // Only the scripted service takes a script; a run with the local one ignores it.
      if (auto* ads = dynamic_cast<engine::ScriptedAdService*>(world.service<engine::AdService>()))
        ads->setScript(e["ads"].get<std::string>());
      else
        world.log.warning("input script: \"ads\" at frame " + std::to_string(frame) + " needs the scripted adverts");
    }
    if (e.contains("send")) {
      const auto& s = e["send"];
      engine::SceneObject* target = s.contains("tag") ? world.findWithTag(s["tag"].get<std::string>())
                                                      : world.findByName(s["name"].get<std::string>());
      std::string message = s["message"].get<std::string>();
      if (!target) {
        world.log.error("input script: no active object for message '" + message + "' at frame " +
                        std::to_string(frame));
        continue;
      }
      // parse() checked that the one argument key holds its named type.
      engine::Value arg;
      // parse() lets at most one of these keys through, so their order does not matter; with none,
      // the message goes out with a default Value.
      for (const char* k : {"float", "int", "string", "bool"})
        if (s.contains(k)) arg = engine::valueFromJson(s[k]);
      world.sendMessage(*target, message, arg);
    }
    if (e.contains("set")) applySet(e["set"], frame, world);
  }
}

/*
 * Turns JSON into key, mouse, controller and touch bindings, for the project's section and a
 * player's overrides alike. Both entry points go through read(), which fills a separate set,
 * checks it as a whole and only then replaces the object's own. The helpers for sources, axes and
 * touch links throw BindingError with the path of the bad entry, and read() turns that into a
 * false result and a message. loadPlayerFile() puts file reading and JSON parsing in front of the
 * override route.
 */
#include "engine/input/InputBindings.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_scancode.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/io/RegularFile.h"

namespace engine {

namespace {

// A binding error, caught at the top of read() and turned into the returned message.
struct BindingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An empty list passes and gives no sources, so an override can unbind a name that way. One bad
// entry rejects the whole list.
std::vector<InputBindings::Source> readSources(const nlohmann::json& j, const std::string& where) {
  if (!j.is_array()) throw BindingError(where + ": expected a list of sources like \"key:space\"");
  std::vector<InputBindings::Source> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string()) throw BindingError(where + "[" + std::to_string(i) + "]: expected a string");
    InputBindings::Source s;
    std::string error;
    if (!InputBindings::parseSource(j[i].get<std::string>(), s, &error)) throw BindingError(where + ": " + error);
    out.push_back(s);
  }
  return out;
}

int readPadAxis(const nlohmann::json& j, const std::string& where) {
  if (!j.is_string()) throw BindingError(where + ": expected a controller axis name like \"leftx\"");
  SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(j.get<std::string>().c_str());
  if (a == SDL_CONTROLLER_AXIS_INVALID)
    throw BindingError(where + ": unknown controller axis '" + j.get<std::string>() + "'");
  return a;
}

// Begins with the defaults of Axis, not with an existing binding of that name. An override of just
// {"pad": "leftx"} therefore leaves the axis without keys and with a dead zone of 0.2.
InputBindings::Axis readAxis(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) throw BindingError(where + ": expected an object with negative, positive, pad");
  InputBindings::Axis a;
  for (const auto& [key, value] : j.items()) {
    std::string at = where + "." + key;
    if (key == "negative")
      a.negative = readSources(value, at);
    else if (key == "positive")
      a.positive = readSources(value, at);
    else if (key == "pad")
      a.padAxis = readPadAxis(value, at);
    else if (key == "invertPad") {
      if (!value.is_boolean()) throw BindingError(at + ": expected true or false");
      a.invertPad = value.get<bool>();
    } else if (key == "deadZone") {
      // Compared as a double: a value past a float's range has no float to compare.
      if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() < 1.0))
        throw BindingError(at + ": expected a number from 0 up to (not including) 1");
      a.deadZone = static_cast<float>(value.get<double>());
    } else
      throw BindingError(at + ": unknown setting (negative, positive, pad, invertPad, deadZone)");
  }
  return a;
}

InputBindings::TouchLink readTouch(const nlohmann::json& j, const std::string& where) {
  // The size test comes before begin() is read, as an empty object has no first entry. With
  // exactly one entry, named button or axis, begin() is that entry whichever of the two it is.
  if (!j.is_object() || j.size() != 1 || !(j.contains("button") || j.contains("axis")) || !j.begin()->is_string())
    throw BindingError(where + ": expected {\"button\": NAME} or {\"axis\": NAME}");
  InputBindings::TouchLink t;
  (j.contains("button") ? t.button : t.axis) = j.begin()->get<std::string>();
  return t;
}

}  // namespace

bool InputBindings::parseSource(const std::string& text, Source& out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  // The first colon splits the text, so the name may hold further ones: "key:left ctrl" gives
  // "key" and "left ctrl".
  std::size_t colon = text.find(':');
  if (colon == std::string::npos) return fail("'" + text + "' needs a device: key:, mouse: or pad:");
  std::string device = text.substr(0, colon), name = text.substr(colon + 1);
  // Set before the device is checked, so a failed call can leave the new text beside the old kind
  // and code. Use `out` only when the result is true.
  out.text = text;
  if (device == "key") {
    // Key positions, not characters: the same keys work on every keyboard layout.
    SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) return fail("unknown key '" + name + "' in '" + text + "'");
    out.kind = Source::Kind::Key;
    out.code = sc;
    return true;
  }
  if (device == "mouse") {
    static const std::pair<const char*, int> buttons[] = {{"left", SDL_BUTTON_LEFT},
                                                          {"middle", SDL_BUTTON_MIDDLE},
                                                          {"right", SDL_BUTTON_RIGHT},
                                                          {"x1", SDL_BUTTON_X1},
                                                          {"x2", SDL_BUTTON_X2}};
    for (const auto& [n, b] : buttons)
      if (name == n) {
        out.kind = Source::Kind::Mouse;
        out.code = b;
        return true;
      }
    return fail("unknown mouse button '" + name + "' in '" + text + "' (left, middle, right, x1, x2)");
  }
  if (device == "pad") {
    // Buttons and axes share the "pad:" prefix, so the name is tried as a button first and as an
    // axis after that: "pad:a" ends here, "pad:leftx" goes on to the axis look-up.
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b != SDL_CONTROLLER_BUTTON_INVALID) {
      out.kind = Source::Kind::PadButton;
      out.code = b;
      return true;
    }
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a != SDL_CONTROLLER_AXIS_INVALID) {
      out.kind = Source::Kind::PadAxis;
      out.code = a;
      return true;
    }
    return fail("unknown controller button or axis '" + name + "' in '" + text + "'");
  }
  return fail("unknown device '" + device + "' in '" + text + "' (key, mouse, pad)");
}

bool InputBindings::read(const nlohmann::json& j, const std::string& where, bool partial, std::string* error) {
  // A partial read works on a copy of the present bindings: with Jump and Fire1 bound, an override
  // naming only Jump leaves Fire1 alone. A full read starts from nothing.
  InputBindings next = partial ? *this : InputBindings{};
  try {
    if (!j.is_object()) throw BindingError(where + ": expected an object with buttons, axes, touch");
    for (const auto& [key, value] : j.items()) {
      std::string at = where + "." + key;
      if (key == "buttons" || key == "axes" || key == "touch") {
        if (!value.is_object()) throw BindingError(at + ": expected an object of names");
        for (const auto& [name, entry] : value.items()) {
          std::string here = at + "." + name;
          if (key == "buttons")
            next.buttons_[name] = readSources(entry, here);
          else if (key == "axes")
            next.axes_[name] = readAxis(entry, here);
          else
            next.touch_[name] = readTouch(entry, here);
        }
      } else if (key == "showTouchControls" && partial) {
        // Reached for a player's overrides only; in the project's section the same key ends in the
        // unknown-section error below.
        if (!value.is_boolean()) throw BindingError(at + ": expected true or false");
        next.showTouchControls_ = value.get<bool>();
      } else {
        throw BindingError(at + ": unknown section (buttons, axes, touch" +
                           std::string(partial ? ", showTouchControls)" : ")"));
      }
    }
    // Links are checked once all sections are merged, so the order of sections does not matter and
    // an override may link to a button or axis that was bound before.
    for (const auto& [name, link] : next.touch_) {
      if (!link.button.empty() && !next.buttons_.count(link.button))
        throw BindingError(where + ".touch." + name + ": no button '" + link.button + "'");
      if (!link.axis.empty() && !next.axes_.count(link.axis))
        throw BindingError(where + ".touch." + name + ": no axis '" + link.axis + "'");
    }
  } catch (const BindingError& e) {
    // Leaving here drops `next`, which is what keeps the former bindings whole.
    if (error) *error = e.what();
    return false;
  }
  *this = std::move(next);
  return true;
}

// Names missing from `input` are gone afterwards, and an earlier showTouchControls choice is
// cleared too.
bool InputBindings::parse(const nlohmann::json& input, const std::string& where, std::string* error) {
  return read(input, where, false, error);
}

// Builds on what is bound now, so call it after parse(); a later parse() would wipe the overrides.
bool InputBindings::applyOverrides(const nlohmann::json& overrides, const std::string& where, std::string* error) {
  return read(overrides, where, true, error);
}

bool InputBindings::loadPlayerFile(const std::string& path, std::string* error) {
  std::string text, problem;
  switch (RegularFile::read(path, kMaxPlayerFileBytes, &text, &problem)) {
    case RegularFile::Result::Missing:
      // Having no file of one's own is the normal case, so it counts as success and *error stays
      // untouched.
      return true;
    case RegularFile::Result::Refused:
    case RegularFile::Result::Failed:
      if (error) *error = path + ": " + problem;
      return false;
    case RegularFile::Result::Read:
      break;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers past a double's range (1e400) alike.
    if (error) *error = path + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  // The path serves as `where`, so a message reads like "controls.json.buttons.Jump[0]: expected a
  // string".
  return applyOverrides(doc, path, error);
}

}  // namespace engine

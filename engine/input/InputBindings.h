#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// What drives the named buttons and axes: the "input" section of project.json, optionally
// overridden by a player's own file. Format (docs/controls.md):
//   {"buttons": {"Jump": ["key:space", "pad:a"]},
//    "axes": {"H": {"negative": ["key:a"], "positive": ["key:d"], "pad": "leftx",
//                   "invertPad": false, "deadZone": 0.2}},
//    "touch": {"Horizontal": {"axis": "H"}, "Fire1": {"button": "Fire1"}}}
// Sources: "key:<SDL key position name>", "mouse:left|middle|right|x1|x2",
// "pad:<SDL controller button>" and "pad:<SDL controller axis>" (a trigger or stick pushed
// past half way counts as held).
class InputBindings {
 public:
  // One source of a button or an axis direction.
  struct Source {
    enum class Kind { Key, Mouse, PadButton, PadAxis };
    Kind kind = Kind::Key;
    int code = 0;      // SDL scancode, mouse button, controller button or controller axis
    std::string text;  // as written, for messages and docs
    bool operator==(const Source& o) const { return kind == o.kind && code == o.code; }
  };
  // A named axis: keys or buttons give -1 / +1; a controller axis gives its position.
  struct Axis {
    std::vector<Source> negative, positive;
    int padAxis = -1;  // SDL controller axis, -1 for none
    bool invertPad = false;
    float deadZone = 0.2f;  // of the controller axis, 0..1
  };
  // A touch-control name that keyboard and gamepad drive too: through a button or an axis.
  struct TouchLink {
    std::string button;
    std::string axis;
  };

  // File name of a player's own bindings, inside the stored-preferences folder.
  static constexpr const char* kPlayerFileName = "controls.json";
  // A player's file larger than this is refused unread.
  static constexpr std::size_t kMaxPlayerFileBytes = 1u << 20;

  // Replaces everything with the section `input`; on failure returns false with *error
  // naming `where` and the entry, and leaves the bindings as they were.
  bool parse(const nlohmann::json& input, const std::string& where, std::string* error);
  // Applies a player's overrides (same format; each name given replaces that name's
  // binding, others stay). "showTouchControls": true/false is also read. All or nothing.
  bool applyOverrides(const nlohmann::json& overrides, const std::string& where, std::string* error);
  // Reads a player's file. A missing file is no change and true; a file that does not parse
  // or does not fit, is no regular file or is larger than kMaxPlayerFileBytes gives false with
  // *error, and nothing changes. The file is never written.
  bool loadPlayerFile(const std::string& path, std::string* error);

  const std::map<std::string, std::vector<Source>>& buttons() const { return buttons_; }
  const std::map<std::string, Axis>& axes() const { return axes_; }
  const std::map<std::string, TouchLink>& touch() const { return touch_; }
  // The player's choice of showing the on-screen controls on a desktop, if made.
  std::optional<bool> showTouchControls() const { return showTouchControls_; }

  // Reads one source ("key:space"); false with *error when unknown.
  static bool parseSource(const std::string& text, Source& out, std::string* error);

 private:
  bool read(const nlohmann::json& j, const std::string& where, bool partial, std::string* error);

  std::map<std::string, std::vector<Source>> buttons_;
  std::map<std::string, Axis> axes_;
  std::map<std::string, TouchLink> touch_;
  std::optional<bool> showTouchControls_;
};

}  // namespace engine

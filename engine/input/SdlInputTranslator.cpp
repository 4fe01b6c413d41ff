/*
 * Keeps a picture of what is physically held (scancodes, mouse button bits, the state of open
 * pads) and derives the named buttons and axes from it. handle() updates that picture from one
 * event, and apply() then recomputes every binding, so a control bound to several sources stays
 * held until the last one is released. Fingers and the pointer take a shorter path: they are
 * written straight to the input state, since no binding source reads them. Losing focus clears the
 * picture and runs the same recomputation, which releases whatever was held.
 */
#include "engine/input/SdlInputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input/InputState.h"
#include "engine/input/ScreenSpace.h"

namespace engine {

namespace {

constexpr float kHeldThreshold = 0.5f;  // a trigger or stick used as a button

// Gives the lower-case form of SDL's name, such as "left shift" for "Left Shift". The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string keyName(SDL_Scancode sc) {
  std::string name = SDL_GetScancodeName(sc);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

SdlInputTranslator::SdlInputTranslator(InputState& input, InputBindings bindings, Log& log)
    : input_(input), bindings_(std::move(bindings)), log_(log) {}

SdlInputTranslator::~SdlInputTranslator() {
  // Controllers are closed while their subsystem is still running. The subsystem itself is shut
  // down only if this object started it.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (initedControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInputTranslator::openControllers() {
  // Returning here leaves initedControllers_ false, so the destructor does not shut down a
  // subsystem that somebody else started.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log_.warning(std::string("input: game controllers unavailable: ") + SDL_GetError());
    return false;
  }
  initedControllers_ = true;
  return true;
}

void SdlInputTranslator::setBindings(InputBindings bindings) {
  bindings_ = std::move(bindings);
  apply();
}

void SdlInputTranslator::setWindowSize(int width, int height) {
  // At least one pixel each way, so a minimised or empty window never produces a zero scale or the
  // default space.
  windowWidth_ = std::max(1, width);
  windowHeight_ = std::max(1, height);
  input_.screenSize = ScreenSpace::of(windowWidth_, windowHeight_).size;
}

glm::vec2 SdlInputTranslator::toReference(float x, float y) const {
  return ScreenSpace::of(windowWidth_, windowHeight_).windowToReference({x, y});
}

bool SdlInputTranslator::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;  // held keys repeat; only the first press is an edge
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode sc = e.key.keysym.scancode;
      if (down)
        keys_.insert(sc);
      else
        keys_.erase(sc);
      input_.setKey(keyName(sc), down);
      apply();
      return true;
    }
    case SDL_MOUSEMOTION:
      // Touches also arrive as mouse events; fingers are handled on their own.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input_.pointerPosition = toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // The mouse acts as a finger only while its left button is down; plain hovering moves just
      // the pointer. No apply() is needed, because no binding depends on a position.
      if (mouseButtons_ & SDL_BUTTON(SDL_BUTTON_LEFT))
        input_.setFinger(InputState::kMouseFinger, input_.pointerPosition, true);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const uint32_t bit = SDL_BUTTON(e.button.button);
      mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
      input_.pointerPosition = toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Decided before apply() below, which reads the flag through sourceHeld(). On release,
        // down is false, so the taker is not asked and the flag clears.
        leftPressTaken_ = down && pressTaker_ && pressTaker_(input_.pointerPosition);
        input_.setFinger(InputState::kMouseFinger, input_.pointerPosition, down);
        updatePointerButton();
      }
      apply();
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Mouse clicks may be echoed as touches; the mouse is already its own finger.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      input_.sawTouch = true;
      const glm::vec2 p =
          toReference(e.tfinger.x * static_cast<float>(windowWidth_), e.tfinger.y * static_cast<float>(windowHeight_));
      const auto id = static_cast<int64_t>(e.tfinger.fingerId);
      input_.setFinger(id, p, e.type != SDL_FINGERUP);
      const auto& fingers = input_.fingers();
      auto first = std::find_if(fingers.begin(), fingers.end(), [](const Finger& f) { return !f.lifted; });
      // The pointer follows the first finger in the list that is still down, so a second finger
      // does not pull it away. When the last one lifts, the pointer stays where that finger left
      // the screen.
      if (first != fingers.end())
        input_.pointerPosition = first->position;
      else if (e.type == SDL_FINGERUP)
        input_.pointerPosition = p;
      updatePointerButton();
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      addController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removeController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      // Events from pads that are not open are swallowed, and the index limit matches the 32 bits
      // kept per pad.
      if (it == pads_.end() || e.cbutton.button >= 32) return true;
      it->second.buttons.set(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      apply();
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end() || e.caxis.axis >= 8) return true;
      // SDL axes run from -32768 to 32767, so the lowest value divides to slightly less than -1
      // and needs the clamp.
      it->second.axes[e.caxis.axis] = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
      apply();
      return true;
    }
    // Window events return false even when acted on here, because they are not input and the
    // caller may need them as well.
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        setWindowSize(e.window.data1, e.window.data2);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        releaseAll();
      return false;
    default:
      return false;
  }
}

// Takes a device index, which is what SDL's "added" event carries, while "removed" carries an
// instance id. The pads are stored by instance id, since device indices shift as controllers come
// and go.
void SdlInputTranslator::addController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || pads_.count(id)) return;  // already open: SDL repeats "added" for devices present at start
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log_.warning(std::string("input: cannot open game controller: ") + SDL_GetError());
    return;
  }
  pads_[id].controller = c;
  const char* name = SDL_GameControllerName(c);
  log_.info(std::string("input: game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputTranslator::removeController(int instanceId) {
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  log_.info("input: game controller disconnected");
  apply();  // what it held is released
}

void SdlInputTranslator::releaseAll() {
  // Keys are released by name before the set is cleared, because apply() only writes bound names
  // and would leave the raw keys down.
  for (int sc : keys_) input_.setKey(keyName(static_cast<SDL_Scancode>(sc)), false);
  keys_.clear();
  mouseButtons_ = 0;
  leftPressTaken_ = false;
  for (auto& [id, pad] : pads_) {
    pad.buttons.reset();
    std::fill(std::begin(pad.axes), std::end(pad.axes), 0.f);
  }
  for (const Finger& f : input_.fingers()) input_.setFinger(f.id, f.position, false);
  updatePointerButton();
  apply();
}

void SdlInputTranslator::updatePointerButton() {
  const auto& fingers = input_.fingers();
  input_.setPointerButton(std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return !f.lifted; }));
}

bool SdlInputTranslator::sourceHeld(const InputBindings::Source& s) const {
  using Kind = InputBindings::Source::Kind;
  switch (s.kind) {
    case Kind::Key:
      return keys_.count(s.code) != 0;
    case Kind::Mouse:
      // Only bindings are hidden from a taken press; the pointer button and the mouse finger do
      // not pass through here.
      if (s.code == SDL_BUTTON_LEFT && leftPressTaken_) return false;
      return (mouseButtons_ & SDL_BUTTON(s.code)) != 0;
    case Kind::PadButton:
      for (const auto& [id, pad] : pads_)
        if (s.code >= 0 && s.code < 32 && pad.buttons.test(static_cast<std::size_t>(s.code))) return true;
      return false;
    case Kind::PadAxis:
      for (const auto& [id, pad] : pads_)
        if (s.code >= 0 && s.code < 8 && pad.axes[s.code] > kHeldThreshold) return true;
      return false;
  }
  return false;
}

float SdlInputTranslator::axisValue(const InputBindings::Axis& a) const {
  // Each direction adds at most 1 however many of its keys are down, and opposite directions
  // cancel to 0.
  float keys = 0.f;
  for (const auto& s : a.positive)
    if (sourceHeld(s)) {
      keys += 1.f;
      break;
    }
  for (const auto& s : a.negative)
    if (sourceHeld(s)) {
      keys -= 1.f;
      break;
    }
  float stick = 0.f;
  if (a.padAxis >= 0 && a.padAxis < 8) {
    for (const auto& [id, pad] : pads_) {
      float v = pad.axes[a.padAxis];
      // With several pads, the one pushed furthest wins whatever its sign.
      if (std::fabs(v) > std::fabs(stick)) stick = v;
    }
    if (a.invertPad) stick = -stick;
    // Rescaled past the dead zone so the axis still covers the whole range.
    const float m = std::fabs(stick);
    // With a dead zone of 0.2, a stick at -0.6 gives -(0.4 / 0.8) = -0.5. A dead zone of 1 always
    // takes the zero branch, since m never exceeds 1, so the division by zero is not reached.
    stick = m <= a.deadZone ? 0.f : std::copysign((m - a.deadZone) / (1.f - a.deadZone), stick);
  }
  // Keys win a tie, so a fully pushed stick does not override an opposite key.
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

// Buttons and axes are computed first because the touch links at the end reuse their results.
void SdlInputTranslator::apply() {
  std::map<std::string, bool> held;
  for (const auto& [name, sources] : bindings_.buttons()) {
    bool h = std::any_of(sources.begin(), sources.end(), [this](const auto& s) { return sourceHeld(s); });
    held[name] = h;
    input_.setButton(name, h, InputSource::Device);
  }
  std::map<std::string, float> values;
  for (const auto& [name, axis] : bindings_.axes()) {
    float v = axisValue(axis);
    values[name] = v;
    input_.setAxis(name, v, InputSource::Device);
  }
  for (const auto& [name, link] : bindings_.touch()) {
    // A link to a name without a binding reads a default-created entry, which is false here and 0
    // for the axis below.
    if (!link.button.empty()) input_.setTouchButton(name, held[link.button], InputSource::Device);
    if (!link.axis.empty()) input_.setTouchAxis(name, values[link.axis], InputSource::Device);
  }
}

}  // namespace engine

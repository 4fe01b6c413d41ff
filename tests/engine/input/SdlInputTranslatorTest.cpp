/*
 * Checks how SDL events turn into named buttons, axes, keys and fingers in an InputState. The
 * first fixture feeds hand-built events straight to handle(), with frame() marking where a new
 * input frame starts. The second attaches a virtual game controller and lets SDL produce the
 * events, so plugging in and out is covered too. In both, the order is beginFrame(), then events,
 * then reading the state.
 */
#include "engine/input/SdlInputTranslator.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/InputState.h"

using engine::InputBindings;
using engine::InputState;
using engine::SdlInputTranslator;

namespace {

InputBindings bindings() {
  InputBindings b;
  std::string error;
  EXPECT_TRUE(b.parse(nlohmann::json::parse(R"({
    "buttons": {"Jump": ["key:space", "pad:a"], "Fire1": ["key:j", "mouse:left", "pad:righttrigger"],
                "Cancel": ["key:escape", "pad:start"]},
    "axes": {"H": {"negative": ["key:a", "key:left", "pad:dpleft"], "positive": ["key:d", "key:right"],
                   "pad": "leftx", "deadZone": 0.2},
             "V": {"negative": ["key:s"], "positive": ["key:w"], "pad": "lefty", "invertPad": true}},
    "touch": {"Horizontal": {"axis": "H"}, "Fire1": {"button": "Fire1"}}
  })"),
                      "test", &error))
      << error;
  return b;
}

// Fills in the scancode and leaves the keycode zero, so these tests depend on the translator going
// by key position and not by layout.
SDL_Event key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The last argument names the mouse the event came from. SDL uses SDL_TOUCH_MOUSEID there for
// mouse events it makes out of touches.
SDL_Event mouseButton(bool down, int x, int y, uint32_t which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, unlike mouse events,
// which carry window pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct Translator : testing::Test {
  InputState input;
  engine::Log log;
  // Declared after input and log because members are initialised in declaration order and this one
  // is built from both.
  SdlInputTranslator sdl{input, bindings(), log};
  void frame() { input.beginFrame(); }
};

}  // namespace

TEST_F(Translator, KeysDriveButtonsKeysAndTouchNames) {
  frame();
  sdl.handle(key(SDL_SCANCODE_J, true));
  EXPECT_TRUE(input.getButtonDown("Fire1"));
  EXPECT_TRUE(input.getTouchButtonDown("Fire1")) << "keyboard drives the touch-control name too";
  EXPECT_TRUE(input.getKeyDown("j"));
  frame();
  sdl.handle(key(SDL_SCANCODE_J, true, /*repeat=*/true));
  EXPECT_FALSE(input.getButtonDown("Fire1")) << "key repeat is no new press";
  EXPECT_TRUE(input.getButton("Fire1"));
  // H lists this key as negative, so the axis goes to -1. D then adds the positive side for a sum
  // of 0, and releasing the left key leaves +1.
  sdl.handle(key(SDL_SCANCODE_LEFT, true));
  EXPECT_TRUE(input.getKey("left"));
  EXPECT_FLOAT_EQ(input.getAxis("H"), -1.f);
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), -1.f) << "the joystick axis from keys";
  sdl.handle(key(SDL_SCANCODE_D, true));
  EXPECT_FLOAT_EQ(input.getAxis("H"), 0.f) << "both directions cancel";
  sdl.handle(key(SDL_SCANCODE_LEFT, false));
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), 1.f);
  frame();
  sdl.handle(key(SDL_SCANCODE_J, false));
  EXPECT_TRUE(input.getButtonUp("Fire1"));
  EXPECT_FALSE(input.getTouchButton("Fire1"));
}

TEST_F(Translator, TwoKeysOnOneButtonHoldItUntilBothAreUp) {
  frame();
  sdl.handle(key(SDL_SCANCODE_J, true));
  // The left mouse button is a second source of Fire1, so releasing J alone must give neither an
  // up edge nor a release.
  sdl.handle(mouseButton(true, 5, 5));
  frame();
  sdl.handle(key(SDL_SCANCODE_J, false));
  EXPECT_TRUE(input.getButton("Fire1"));
  EXPECT_FALSE(input.getButtonUp("Fire1"));
  sdl.handle(mouseButton(false, 5, 5));
  EXPECT_TRUE(input.getButtonUp("Fire1"));
}

TEST_F(Translator, ATapBetweenFramesIsStillSeen) {
  frame();
  sdl.handle(key(SDL_SCANCODE_SPACE, true));
  sdl.handle(key(SDL_SCANCODE_SPACE, false));
  EXPECT_TRUE(input.getButtonDown("Jump"));
  EXPECT_FALSE(input.getButton("Jump"));
}

TEST_F(Translator, MouseAndFingersInReferenceCoordinates) {
  // The scale is 360 / 720 = 0.5, so the mouse at (100, 50) lands on (200, 100) in reference
  // pixels.
  sdl.setWindowSize(640, 360);  // half the reference size of a 16:9 screen
  frame();
  sdl.handle(mouseButton(true, 100, 50));
  EXPECT_EQ(input.pointerPosition, glm::vec2(200, 100));
  EXPECT_TRUE(input.getPointerButtonDown());
  ASSERT_EQ(input.fingers().size(), 1u);
  // The mouse also appears as a finger with a reserved id, which lets on-screen controls treat
  // both alike, yet it does not set sawTouch.
  EXPECT_EQ(input.fingers()[0].id, InputState::kMouseFinger);
  sdl.handle(mouseButton(false, 100, 50));
  // A lifted finger stays listed for its own frame, so a new frame is needed before the list is
  // empty.
  frame();
  EXPECT_TRUE(input.fingers().empty());
  EXPECT_FALSE(input.sawTouch);

  sdl.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
  EXPECT_TRUE(input.sawTouch);
  ASSERT_EQ(input.fingers().size(), 1u);
  // Half of 1280 and a quarter of 720; the fraction is taken of the window and then brought to
  // reference pixels.
  EXPECT_EQ(input.fingers()[0].position, glm::vec2(640, 180));
  EXPECT_EQ(input.pointerPosition, glm::vec2(640, 180));
  // Echoes: a touch seen as a mouse, a click seen as a touch.
  sdl.handle(mouseButton(true, 1, 1, SDL_TOUCH_MOUSEID));
  // SDL marks such echoes by their device id. Accepting them would count one touch twice, so the
  // list must still hold just finger 3.
  sdl.handle(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(input.fingers().size(), 1u);
  EXPECT_FALSE(input.getButton("Fire1")) << "a touch is not a mouse click";

  EXPECT_EQ(input.screenSize, glm::vec2(1280, 720));

  // A 21:9 window: 720 reference pixels high and 1680 across, the right edge at 1680.
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 2520;
  resize.window.data2 = 1080;
  sdl.handle(resize);
  EXPECT_EQ(input.screenSize, glm::vec2(1680, 720));
  // Finger 3 is still down from before the resize, and its new position must use the new width:
  // 1.0 of 1680 and 0.5 of 720.
  sdl.handle(finger(SDL_FINGERMOTION, 3, 1.f, 0.5f));
  EXPECT_EQ(input.fingers()[0].position, glm::vec2(1680, 360));
  // The scale is now 1080 / 720 = 1.5, so (1260, 540) becomes (840, 360).
  sdl.handle(mouseButton(true, 1260, 540));
  EXPECT_EQ(input.pointerPosition, glm::vec2(840, 360));
}

TEST_F(Translator, FocusLossReleasesEverything) {
  frame();
  sdl.handle(key(SDL_SCANCODE_A, true));
  sdl.handle(mouseButton(true, 1, 1));
  frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or button-up event is sent here, so the translator has to let go by itself.
  // Otherwise A and Fire1 would stay held after the window lost focus.
  sdl.handle(e);
  EXPECT_EQ(input.getAxis("H"), 0.f);
  EXPECT_TRUE(input.getButtonUp("Fire1"));
  EXPECT_FALSE(input.getKey("a"));
  EXPECT_FALSE(input.getPointerButton());
}

// A virtual game controller plugged in and out while running.
class Gamepad : public testing::Test {
 protected:
  void SetUp() override {
    // The test has no window with focus, and SDL drops joystick input in that state unless this
    // hint is set before start-up.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    log.echo = false;
    // Held in an optional so that it is built after SDL_Init() and can be destroyed before
    // SDL_Quit().
    sdl.emplace(input, bindings(), log);
    ASSERT_TRUE(sdl->openControllers());
  }
  // The checks skip a joystick or device that the test has already closed and reset. The
  // translator goes before SDL_Quit(), while SDL is still running.
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    sdl.reset();
    SDL_Quit();
  }
  void plugIn() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one bit per button, and the next line one per axis: with 6 axes, (1 << 6) - 1 is 0x3F.
    // The masks tell SDL which controls the virtual pad has.
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = "Test Pad";
    device = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test's own handle, used to set the pad's state. An ASSERT failing here leaves plugIn()
    // but not the test that called it.
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    // Delivers the event for the new device, so the translator knows the pad by the time this
    // returns.
    pump();
  }
  // Setting a virtual button or axis only stores a value. The update turns the change into events,
  // which are then passed on until the queue is empty.
  void pump() {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl->handle(e);
  }
  InputState input;
  engine::Log log;
  std::optional<SdlInputTranslator> sdl;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(Gamepad, ButtonsSticksAndTriggersThroughTheBindings) {
  plugIn();
  ASSERT_EQ(sdl->controllerCount(), 1);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().text.find("connected"), std::string::npos);

  input.beginFrame();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  EXPECT_TRUE(input.getButtonDown("Jump"));

  struct Case {
    int axis;
    Sint16 value;
    const char* name;
    float expected;
  };
  // 6000 / 32767 is about 0.18, below the 0.2 dead zone, so it reads 0. 19660 / 32767 is about
  // 0.6, and (0.6 - 0.2) / (1 - 0.2) = 0.5. SDL's stick axis is negative when pushed up, and
  // invertPad turns that into +1 for V.
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, "H", 1.f},  {SDL_CONTROLLER_AXIS_LEFTX, -32767, "H", -1.f},
      {SDL_CONTROLLER_AXIS_LEFTX, 6000, "H", 0.f},    // inside the dead zone
      {SDL_CONTROLLER_AXIS_LEFTX, 19660, "H", 0.5f},  // 0.6 rescaled past 0.2
      {SDL_CONTROLLER_AXIS_LEFTY, -32767, "V", 1.f},  // stick up is V positive
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(joystick, c.axis, c.value);
    pump();
    EXPECT_NEAR(input.getAxis(c.name), c.expected, 0.01f) << c.name << " at " << c.value;
  }
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  pump();
  EXPECT_NEAR(input.getTouchAxis("Horizontal"), -1.f, 0.01f) << "the joystick axis from a gamepad";

  // The new frame clears earlier edges, so the went-down reading below belongs to the trigger.
  input.beginFrame();
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  pump();
  EXPECT_TRUE(input.getButtonDown("Fire1")) << "a trigger pulled as a button";
  EXPECT_TRUE(input.getTouchButtonDown("Fire1"));

  // A, the trigger and the left stick are still held at this point, so the removal has something
  // to release in each case checked below.
  input.beginFrame();
  SDL_JoystickClose(joystick);
  // Cleared here, as is device below, so that TearDown() does not close or detach a second time.
  joystick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  device = -1;
  pump();
  EXPECT_EQ(sdl->controllerCount(), 0);
  EXPECT_TRUE(input.getButtonUp("Jump")) << "unplugging releases what it held";
  EXPECT_FALSE(input.getButton("Fire1"));
  EXPECT_EQ(input.getAxis("H"), 0.f);
}

TEST_F(Gamepad, APadPluggedInLaterIsPickedUp) {
  // Handles whatever SDL queued at start-up first, so the count of 0 is taken before the pad
  // exists.
  pump();
  EXPECT_EQ(sdl->controllerCount(), 0);
  plugIn();
  EXPECT_EQ(sdl->controllerCount(), 1);
}

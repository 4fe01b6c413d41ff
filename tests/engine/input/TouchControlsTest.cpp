/*
 * Checks the on-screen joystick and buttons, from a finger's position to the touch axis, button or
 * message it produces. The fixture's frame() starts an input frame, applies finger changes and
 * then lets TouchControls update the controls in the world. Fingers stay down between frames until
 * a test lifts them, so a frame only states what changes. Later tests put the SDL translator in
 * front, to check real event input and how a press is shared with the mouse bindings.
 */
#include "engine/input/TouchControls.h"

#include <SDL_events.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/SdlInputTranslator.h"

using engine::InputState;
using engine::OnScreenButton;
using engine::OnScreenJoystick;
using engine::TouchControls;

namespace {

// Receives the jump button's message.
class JumpReceiver : public engine::Component {
 public:
  int jumps = 0;
  // Raised through the operation name registered below, so the count shows how many messages
  // arrived.
  void JumpButton() { ++jumps; }
  static void describe(engine::TypeInfo<JumpReceiver>& t) {
    t.name("JumpReceiver").op("JumpButton", &JumpReceiver::JumpButton);
  }
};

// A world with a joystick at (200, 560) and the two fire buttons on the right, shown.
class Controls : public testing::Test {
 protected:
  void SetUp() override {
    w.log.echo = false;
    // The registrations are kept in the fixture's last member, which is destroyed before the
    // controls, the input state and the world.
    services.push_back(w.provide<InputState>(input));
    services.push_back(w.provide<TouchControls>(touch));
    // Forces the controls on, so tests need not use a touch screen first; the tests about hiding
    // set the mode themselves.
    touch.mode = TouchControls::Mode::Shown;
    stick = w.createObject("Joystick")->addComponent<OnScreenJoystick>();
    stick->center = {200, 560};
    fire = w.createObject("Fire")->addComponent<OnScreenButton>();
    fire->center = {1100, 560};
    bomb = w.createObject("Bomb")->addComponent<OnScreenButton>();
    bomb->center = {1100, 380};
    // Gives this button a name of its own, so the tests can tell it from the other one, which
    // answers to Fire1.
    bomb->buttonName = "Fire22";
  }
  // One frame: the fingers' changes, then the controls' update.
  template <class F>
  void frame(F&& fingers) {
    input.beginFrame();
    fingers();
    touch.update(input);
  }
  void frame() {
    frame([] {});
  }

  engine::World w;
  InputState input;
  TouchControls touch;
  OnScreenJoystick* stick = nullptr;
  OnScreenButton* fire = nullptr;
  OnScreenButton* bomb = nullptr;
  std::vector<engine::ServiceRegistration> services;
};

}  // namespace

TEST_F(Controls, JoystickAxisFromTouchWithDeadZoneAndRange) {
  struct Case {
    glm::vec2 offset;  // from the centre, y down
    float horizontal;
    float knobX;
  };
  // Half of the 70 pixel range, rescaled past the 0.15 dead zone: 0.35 / 0.85 is about 0.41. An
  // offset of 10 is 10 / 70, about 0.14, and stays inside the zone.
  const float part = (0.5f - 0.15f) / 0.85f;
  const Case cases[] = {
      {{0, 0}, 0.f, 0.f},    {{10, 0}, 0.f, 10.f},  // inside the dead zone: the knob moves, the axis does not
      {{35, 0}, part, 35.f}, {{-35, 0}, -part, -35.f},
      {{70, 0}, 1.f, 70.f},  {{300, 0}, 1.f, 70.f},  // past the range: held at the rim
      {{0, -70}, 0.f, 0.f},                          // straight up
  };
  // The finger has to go down on the joystick before it is moved, or the joystick would not own
  // it.
  frame([&] { input.setFinger(1, stick->center, true); });
  for (const Case& c : cases) {
    frame([&] { input.setFinger(1, stick->center + c.offset, true); });
    EXPECT_NEAR(input.getTouchAxis("Horizontal"), c.horizontal, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(stick->knobOffset().x, c.knobX, 1e-4f);
  }
  // Reads the last case, where the finger is 70 above the centre: screen y grows downwards, so the
  // control turns the sign round.
  EXPECT_NEAR(stick->value().y, 1.f, 1e-4f) << "up is positive";
  frame([&] { input.setFinger(1, stick->center + glm::vec2(70, 0), false); });
  EXPECT_EQ(input.getTouchAxis("Horizontal"), 0.f) << "lifting returns to the centre";
  EXPECT_EQ(stick->knobOffset(), glm::vec2(0, 0));
}

TEST_F(Controls, AFingerBelongsToTheControlItTouchedDownOn) {
  // Down outside every control, then dragged across the joystick: it takes nothing.
  frame([&] { input.setFinger(1, {640, 100}, true); });
  frame([&] { input.setFinger(1, stick->center + glm::vec2(60, 0), true); });
  EXPECT_EQ(input.getTouchAxis("Horizontal"), 0.f);
  // Down on the joystick and dragged far away: still steering.
  frame([&] { input.setFinger(2, stick->center, true); });
  // That is 700 pixels right of the centre, far outside the joystick, yet the axis stays at its
  // full value because the finger began there.
  frame([&] { input.setFinger(2, {900, 560}, true); });
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), 1.f);
}

TEST_F(Controls, TwoFingersOnTwoControlsAtOnce) {
  frame([&] {
    input.setFinger(1, stick->center + glm::vec2(-70, 0), true);
    input.setFinger(2, fire->center, true);
  });
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), -1.f);
  EXPECT_TRUE(input.getTouchButtonDown("Fire1"));
  // Fingers 1 and 2 are not mentioned and so stay where they were; the joystick and the first
  // button must be unaffected by the third finger.
  frame([&] { input.setFinger(3, bomb->center, true); });
  EXPECT_FALSE(input.getTouchButtonDown("Fire1")) << "went down for one frame only";
  EXPECT_TRUE(input.getTouchButton("Fire1")) << "held";
  EXPECT_TRUE(input.getTouchButtonDown("Fire22"));
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), -1.f);
  frame([&] { input.setFinger(2, fire->center, false); });
  EXPECT_TRUE(input.getTouchButtonUp("Fire1"));
  EXPECT_TRUE(input.getTouchButton("Fire22"));
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), -1.f);
}

TEST_F(Controls, SecondFingerOnAHeldButtonIsNoNewPress) {
  frame([&] { input.setFinger(1, fire->center, true); });
  // 20 pixels off the centre is still on the button, so both fingers hold it, and lifting the
  // first leaves the second in charge.
  frame([&] { input.setFinger(2, fire->center + glm::vec2(20, 0), true); });
  EXPECT_FALSE(input.getTouchButtonDown("Fire1"));
  frame([&] { input.setFinger(1, fire->center, false); });
  EXPECT_TRUE(input.getTouchButton("Fire1")) << "the second finger still holds it";
}

TEST_F(Controls, ATapShorterThanAFrameStillPresses) {
  frame([&] {
    // Down and up both arrive before the single update, so the button sees the finger already
    // lifted. It must still report the press and end the frame released.
    input.setFinger(1, fire->center, true);
    input.setFinger(1, fire->center, false);
  });
  EXPECT_TRUE(input.getTouchButtonDown("Fire1"));
  EXPECT_FALSE(input.getTouchButton("Fire1"));
  EXPECT_EQ(fire->isPressed(), false);
}

TEST_F(Controls, TheMouseWorksTheButtonsWhenShown) {
  frame([&] { input.setFinger(InputState::kMouseFinger, fire->center, true); });
  EXPECT_TRUE(input.getTouchButtonDown("Fire1"));
  // The button is held here, but the sprite changes only after a pressed one has been named. The
  // change is visible at once, with no update in between.
  EXPECT_EQ(fire->currentSprite(), "button_round");
  fire->pressedSprite = "button_round_pressed";
  EXPECT_EQ(fire->currentSprite(), "button_round_pressed");
}

TEST_F(Controls, HiddenUntilATouchScreenIsUsed) {
  touch.mode = TouchControls::Mode::Auto;
  // A mouse press counts as a finger but not as a touch, so Auto keeps the controls hidden and the
  // press finds nothing.
  frame([&] { input.setFinger(InputState::kMouseFinger, fire->center, true); });
  EXPECT_FALSE(touch.isShown());
  EXPECT_FALSE(fire->isShown());
  EXPECT_FALSE(input.getTouchButton("Fire1")) << "hidden controls take no clicks";
  frame([&] {
    input.setFinger(InputState::kMouseFinger, fire->center, false);
    // Set by hand, as the translator does on a real touch. The finger that reveals the controls
    // goes down in this same frame, and its press must already count.
    input.sawTouch = true;
    input.setFinger(5, fire->center, true);
  });
  EXPECT_TRUE(touch.isShown());
  EXPECT_TRUE(fire->isShown());
  EXPECT_TRUE(input.getTouchButtonDown("Fire1"));

  // Finger 5 is still down, so the button can only be released by the hiding itself.
  touch.mode = TouchControls::Mode::Hidden;
  frame();
  EXPECT_FALSE(input.getTouchButton("Fire1")) << "hiding lets go";
}

TEST_F(Controls, KeysAndScreenDriveTheSameNames) {
  // The joystick at rest adds 0 as the screen source, and the larger magnitude wins, so the
  // device's 0.5 remains. At full left the screen's -1 outweighs it.
  frame([&] { input.setTouchAxis("Horizontal", 0.5f, engine::InputSource::Device); });
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), 0.5f) << "the screen at rest does not hide the keys";
  frame([&] { input.setFinger(1, stick->center + glm::vec2(-70, 0), true); });
  EXPECT_FLOAT_EQ(input.getTouchAxis("Horizontal"), -1.f);
}

TEST_F(Controls, SwitchingAControlOffReleasesIt) {
  frame([&] { input.setFinger(1, fire->center, true); });
  ASSERT_TRUE(input.getTouchButton("Fire1"));
  // The finger is not lifted in this test. Losing the control ends its hold, and switching back on
  // needs a fresh touch down to press again.
  fire->object().setActive(false);
  frame();
  EXPECT_FALSE(input.getTouchButton("Fire1"));
  fire->object().setActive(true);
  frame();
  EXPECT_FALSE(input.getTouchButton("Fire1")) << "the old finger does not come back to it";
}

TEST_F(Controls, JumpButtonSendsItsMessageOnEachPress) {
  // Registers the type, so its operation can be found by the name in the message.
  w.types.add<JumpReceiver>();
  auto* hero = w.createObject("Hero");
  hero->tag = "Player";
  auto* receiver = hero->addComponent<JumpReceiver>();
  auto* jump = w.createObject("Jump")->addComponent<OnScreenButton>();
  jump->center = {950, 620};
  jump->buttonName = "";
  jump->pressMessage = "JumpButton";
  jump->pressTargetTag = "Player";
  // Four frames follow: press, hold, lift, press. The hold sends nothing more, so two messages are
  // expected.
  frame([&] { input.setFinger(1, jump->center, true); });
  frame();
  frame([&] { input.setFinger(1, jump->center, false); });
  frame([&] { input.setFinger(2, jump->center, true); });
  EXPECT_EQ(receiver->jumps, 2);

  // The next press goes by the new tag, which no object here carries, so the failure is logged and
  // the receiver's count stays at 2.
  jump->pressTargetTag = "Nobody";
  frame([&] { input.setFinger(2, jump->center, false); });
  frame([&] { input.setFinger(3, jump->center, true); });
  EXPECT_EQ(receiver->jumps, 2);
  EXPECT_TRUE(w.log.contains("no target for 'JumpButton'"));
}

TEST_F(Controls, JoystickFromFingerEventsThroughTheTranslator) {
  engine::InputBindings none;
  // The window size is left alone, so window and reference pixels are both 1280x720 and the
  // positions below need no scaling.
  engine::SdlInputTranslator sdl(input, none, w.log);
  touch.mode = TouchControls::Mode::Auto;
  auto event = [&](Uint32 type, float x) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 4;
    // SDL gives touch positions as fractions of the window, so 200 / 1280 and 560 / 720 land on
    // the joystick's centre.
    e.tfinger.x = x / 1280.f;
    e.tfinger.y = 560.f / 720.f;
    sdl.handle(e);
  };
  // In Auto mode the first finger event also reveals the controls, and the joystick must take that
  // same finger. Moving it to 270 is 70 pixels, the full range.
  frame([&] { event(SDL_FINGERDOWN, 200); });
  frame([&] { event(SDL_FINGERMOTION, 270); });
  EXPECT_NEAR(input.getTouchAxis("Horizontal"), 1.f, 1e-3f);
  frame([&] { event(SDL_FINGERUP, 270); });
  EXPECT_EQ(input.getTouchAxis("Horizontal"), 0.f);
}

TEST_F(Controls, AFingerIdBackAtOnceIsANewTouch) {
  // The mouse is always the same finger: a press the frame after a release is a new touch.
  frame([&] { input.setFinger(InputState::kMouseFinger, bomb->center, true); });
  frame([&] { input.setFinger(InputState::kMouseFinger, bomb->center, false); });
  // If the bomb button still owned this id from the earlier press, the new press would go to it
  // and not to the button under the finger.
  frame([&] { input.setFinger(InputState::kMouseFinger, fire->center, true); });
  EXPECT_TRUE(input.getTouchButtonDown("Fire1"));
  EXPECT_FALSE(bomb->isPressed());
}

TEST_F(Controls, APressOnAControlDoesNotReachTheMouseBindings) {
  engine::InputBindings bindings;
  std::string error;
  ASSERT_TRUE(bindings.parse(nlohmann::json::parse(R"({"buttons": {"Fire1": ["mouse:left"], "Jump": ["key:space"]}})"),
                             "test", &error))
      << error;
  engine::SdlInputTranslator sdl(input, bindings, w.log);
  frame();  // the controls are on screen from the first update
  // Lets the translator ask whether a control lies under a press before the mouse bindings get it.
  // The frame run before this puts the controls on screen, since hidden ones take no presses.
  sdl.setPressTaker([&](glm::vec2 p) { return touch.takesPress(p); });
  auto mouse = [&](Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    sdl.handle(e);
  };
  frame([&] { mouse(SDL_MOUSEBUTTONDOWN, bomb->center); });
  EXPECT_TRUE(input.getTouchButtonDown("Fire22")) << "the control has it";
  EXPECT_FALSE(input.getButton("Fire1")) << "the binding does not";
  // A key event makes the translator work out the button states again, and a press already taken
  // by a control must not slip into Fire1 then.
  frame([&] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    sdl.handle(key);  // bindings worked out again while the press is held
  });
  EXPECT_FALSE(input.getButton("Fire1"));
  frame([&] { mouse(SDL_MOUSEBUTTONUP, bomb->center); });
  // Fire1 was not pressed, so letting go of the mouse must not produce an up edge for it either.
  EXPECT_FALSE(input.getButtonUp("Fire1"));
  frame([&] { mouse(SDL_MOUSEBUTTONDOWN, {640, 100}); });
  EXPECT_TRUE(input.getButtonDown("Fire1")) << "away from the controls the mouse fires";
}

TEST_F(Controls, AnchoredControlsKeepToTheirEdgeOnAnyScreen) {
  // The fire button 180 pixels in from the bottom-right corner.
  fire->anchor = {1, 1};
  // Measured from the anchored corner, so negative values point into the screen: 1280 - 180 =
  // 1100, 1680 - 180 = 1500 and 960 - 180 = 780, with 720 - 160 = 560 for the height.
  fire->center = {-180, -160};
  struct Case {
    glm::vec2 screen;
    glm::vec2 expectedCentre;
  };
  const Case cases[] = {{{1280, 720}, {1100, 560}}, {{1680, 720}, {1500, 560}}, {{960, 720}, {780, 560}}};
  int finger = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    input.screenSize = c.screen;
    // Runs an update with the new screen size before the button's place is read.
    frame();
    EXPECT_EQ(fire->placedCenter(), c.expectedCentre);
    frame([&] { input.setFinger(finger, c.expectedCentre, true); });
    EXPECT_TRUE(input.getTouchButton("Fire1"));
    frame([&] { input.setFinger(finger, c.expectedCentre, false); });
    // A new id for each touch keeps it apart from the finger lifted just before.
    ++finger;
    // Where the button sat on a 16:9 screen is empty on the others.
    frame([&] { input.setFinger(finger, {1100, 560}, true); });
    // Only the 1280 wide screen has the button at x = 1100. On the others it is 400 or 320 pixels
    // away, so the touch must miss.
    EXPECT_EQ(input.getTouchButton("Fire1"), c.screen.x == 1280);
    frame([&] { input.setFinger(finger, {1100, 560}, false); });
    ++finger;
  }
}

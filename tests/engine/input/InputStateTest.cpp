/*
 * Checks the per-frame input state on its own, with no device or window. beginFrame() drops the
 * edges and lifted fingers of the frame before, and the setters called after it record new ones.
 * Buttons and axes keep a separate value per source, and the tests read the combined result.
 */
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::InputSource;
using engine::InputState;

TEST(InputState, WentDownAndUpHoldForOneFrameOnly) {
  InputState in;
  in.beginFrame();
  in.setButton("Jump", true);
  EXPECT_TRUE(in.getButtonDown("Jump"));
  EXPECT_TRUE(in.getButton("Jump"));
  // Starting a frame clears the went-down edge but not the hold, which lasts until the source lets
  // go.
  in.beginFrame();
  EXPECT_FALSE(in.getButtonDown("Jump"));
  EXPECT_TRUE(in.getButton("Jump")) << "held across frames";
  in.setButton("Jump", true);  // setting it again is no new press
  EXPECT_FALSE(in.getButtonDown("Jump"));
  in.beginFrame();
  in.setButton("Jump", false);
  EXPECT_TRUE(in.getButtonUp("Jump"));
  EXPECT_FALSE(in.getButton("Jump"));
  in.beginFrame();
  EXPECT_FALSE(in.getButtonUp("Jump"));
  EXPECT_FALSE(in.getButton("Unknown"));
  EXPECT_FALSE(in.getButtonDown("Unknown"));
}

TEST(InputState, PressAndReleaseInOneFrameGivesBothEdges) {
  InputState in;
  in.beginFrame();
  // Both changes fall between two beginFrame() calls. The edges are kept apart from the held
  // state, so the release does not wipe out the press.
  in.setTouchButton("Fire1", true);
  in.setTouchButton("Fire1", false);
  EXPECT_TRUE(in.getTouchButtonDown("Fire1"));
  EXPECT_TRUE(in.getTouchButtonUp("Fire1"));
  EXPECT_FALSE(in.getTouchButton("Fire1"));
}

TEST(InputState, SourcesHoldOneNameTogether) {
  InputState in;
  in.beginFrame();
  in.setTouchButton("Fire1", true, InputSource::Device);
  // Drops the device's own edge, so a went-down reading after the next call could only come from
  // the second holder.
  in.beginFrame();
  in.setTouchButton("Fire1", true, InputSource::Screen);
  EXPECT_FALSE(in.getTouchButtonDown("Fire1")) << "a second holder is no new press";
  in.setTouchButton("Fire1", false, InputSource::Device);
  EXPECT_TRUE(in.getTouchButton("Fire1")) << "the screen still holds it";
  EXPECT_FALSE(in.getTouchButtonUp("Fire1"));
  in.setTouchButton("Fire1", false, InputSource::Screen);
  EXPECT_TRUE(in.getTouchButtonUp("Fire1"));

  in.setTouchAxis("Horizontal", 0.4f, InputSource::Device);
  in.setTouchAxis("Horizontal", -0.7f, InputSource::Screen);
  EXPECT_FLOAT_EQ(in.getTouchAxis("Horizontal"), -0.7f) << "largest magnitude wins";
  // At rest the screen has magnitude 0, so the device's 0.4 is the larger one and shows again.
  in.setTouchAxis("Horizontal", 0.f, InputSource::Screen);
  EXPECT_FLOAT_EQ(in.getTouchAxis("Horizontal"), 0.4f);
}

TEST(InputState, LiftedFingersStayForTheirFrame) {
  InputState in;
  in.beginFrame();
  in.setFinger(7, {10, 20}, true);
  // The lifting call still moves the finger, to x = 12, and the finger stays in the list marked as
  // lifted until the next beginFrame().
  in.setFinger(7, {12, 20}, false);
  ASSERT_EQ(in.fingers().size(), 1u);
  EXPECT_TRUE(in.fingers()[0].lifted);
  EXPECT_EQ(in.fingers()[0].position.x, 12.f);
  in.beginFrame();
  EXPECT_TRUE(in.fingers().empty());
  in.setFinger(8, {0, 0}, false);  // lifting an unknown finger adds nothing
  EXPECT_TRUE(in.fingers().empty());
}

TEST(InputState, ReleaseAllLetsGoWithEdges) {
  InputState in;
  in.beginFrame();
  // Two sources hold the button, so letting go of just one would leave it down.
  in.setButton("Fire1", true, InputSource::Device);
  in.setButton("Fire1", true);
  in.setAxis("H", 1.f, InputSource::Device);
  in.beginFrame();
  in.releaseAll();
  EXPECT_FALSE(in.getButton("Fire1"));
  EXPECT_TRUE(in.getButtonUp("Fire1"));
  EXPECT_EQ(in.getAxis("H"), 0.f);
}

TEST(InputState, AxesAreClampedAndNotANumberIsZero) {
  struct Case {
    float given, read;
  };
  // A comparison with NaN is false, so a plain range clamp can let it through; it needs its own
  // rule, which gives 0. The infinities go to the nearest end, and values within -1 to 1 pass
  // unchanged.
  for (const Case& c : {Case{3e38f, 1.f}, Case{-3e38f, -1.f}, Case{INFINITY, 1.f}, Case{-INFINITY, -1.f},
                        Case{NAN, 0.f}, Case{0.5f, 0.5f}, Case{-1.f, -1.f}}) {
    SCOPED_TRACE(c.given);
    InputState in;
    in.setAxis("H", c.given, InputSource::Device);
    in.setTouchAxis("Horizontal", c.given, InputSource::Screen);
    EXPECT_EQ(in.getAxis("H"), c.read);
    EXPECT_EQ(in.getTouchAxis("Horizontal"), c.read);
  }
}

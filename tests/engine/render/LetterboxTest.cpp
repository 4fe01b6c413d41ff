/*
 * Checks that a 1280x720 picture is scaled and centred in windows of other shapes, and that window
 * points map back into it.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LetterboxTest, FitsReferenceAspectIntoAnyWindow) {
  struct Case {
    int w, h;
    SDL_Rect viewport;
    float scale;
  };
  // At 1000x1000 the width limits the scale to 0.78125, so the height is 562.5, expected as 563,
  // and the bar above is (1000 - 563) / 2, cut to 218.
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}, 1.0f},
      {1920, 1080, {0, 0, 1920, 1080}, 1.5f},
      {1000, 1000, {0, 218, 1000, 563}, 1000.0f / 1280.0f},  // bars above and below
      {3000, 720, {860, 0, 1280, 720}, 1.0f},                // bars left and right
      {0, 0, {0, 0, 0, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Letterbox box = Letterbox::fit(c.w, c.h);
    EXPECT_EQ(box.viewport.x, c.viewport.x);
    EXPECT_EQ(box.viewport.y, c.viewport.y);
    EXPECT_EQ(box.viewport.w, c.viewport.w);
    EXPECT_EQ(box.viewport.h, c.viewport.h);
    EXPECT_NEAR(box.scale, c.scale, 1e-5f);
  }
}

TEST(LetterboxTest, MapsWindowClicksToReferencePixels) {
  const Letterbox box = Letterbox::fit(3000, 720);
  // The left bar is 860 wide and the scale is 1, so window x 1500 is reference x 640.
  const glm::vec2 ref = box.windowToReference({860 + 640, 360});
  EXPECT_FLOAT_EQ(ref.x, 640);
  EXPECT_FLOAT_EQ(ref.y, 360);
}

}  // namespace
}  // namespace engine

/*
 * Checks the mapping from window pixels to a reference space that is 720 high and as wide as the
 * window's shape makes it.
 */
#include "engine/input/ScreenSpace.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ScreenSpaceTest, KeepsTheHeightAndWidensWithTheAspect) {
  struct Case {
    int w, h;
    glm::vec2 size;
    float scale;
  };
  // The scale is height / 720 and the width is window width / scale: 2520x1080 gives 1.5 and 2520
  // / 1.5 = 1680. An empty window falls back to 1280x720 at scale 1, which avoids dividing by
  // zero.
  const Case cases[] = {
      {1280, 720, {1280, 720}, 1.0f},
      {1920, 1080, {1280, 720}, 1.5f},
      {2520, 1080, {1680, 720}, 1.5f},
      {1024, 768, {960, 720}, 768.0f / 720.0f},
      {1000, 1000, {720, 720}, 1000.0f / 720.0f},
      {0, 0, {1280, 720}, 1.0f},  // no window yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const ScreenSpace space = ScreenSpace::of(c.w, c.h);
    EXPECT_NEAR(space.size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(space.size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(space.scale, c.scale, 1e-5f);
  }
}

TEST(ScreenSpaceTest, WindowPixelsAndReferencePixelsRoundTrip) {
  const ScreenSpace space = ScreenSpace::of(2340, 1080);
  // The scale is 1080 / 720 = 1.5, so (2340, 540) becomes (1560, 360).
  const glm::vec2 ref = space.windowToReference({2340, 540});
  EXPECT_FLOAT_EQ(ref.x, 1560);
  EXPECT_FLOAT_EQ(ref.y, 360);
  const glm::vec2 back = space.referenceToWindow(ref);
  EXPECT_FLOAT_EQ(back.x, 2340);
  EXPECT_FLOAT_EQ(back.y, 540);
}

}  // namespace
}  // namespace engine

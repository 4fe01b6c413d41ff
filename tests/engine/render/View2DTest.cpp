/*
 * Checks the 2D camera by sending world points to pixels and back, so that a mistake in either
 * direction or a mismatch between the two shows up.
 */
#include "engine/render/View2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct ViewCase {
  const char* name;
  View2D view;
  glm::vec2 world;
  glm::vec2 screen;
};

TEST(View2DTest, MapsWorldPointsToPixels) {
  // A half height of 5 spreads 10 units over 720 rows, 72 pixels per unit. So (1, -1) lands 72
  // right of and 72 below the middle (640, 360).
  const ViewCase cases[] = {
      {"centre is the middle", {{0, 0}, 5, 0, 1280, 720}, {0, 0}, {640, 360}},
      {"top edge is row 0", {{0, 0}, 5, 0, 1280, 720}, {0, 5}, {640, 0}},
      {"y up, screen down", {{0, 0}, 5, 0, 1280, 720}, {1, -1}, {640 + 72, 360 + 72}},
      {"moved camera", {{10, 2}, 5, 0, 1280, 720}, {10, 2}, {640, 360}},
      // Camera rolled 90 degrees counter-clockwise: world +x points down the screen.
      {"roll 90", {{0, 0}, 5, 90, 1280, 720}, {1, 0}, {640, 360 + 72}},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec2 s = c.view.worldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    const glm::vec2 back = c.view.screenToWorld(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
  }
}

TEST(View2DTest, DegenerateHalfHeightDoesNotDivideByZero) {
  View2D view{{0, 0}, 0.0f, 0, 100, 100};
  const glm::vec2 s = view.worldToScreen({1, 1});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace engine

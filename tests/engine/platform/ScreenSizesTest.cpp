// The Game scene drawn off-screen at phone, desktop and tablet sizes, with the camera at its
// start and at both ends of its follow bounds: the world fills the frame with no bars, the
// ground reaches both edges, the HUD keeps to the corners and the on-screen controls to the
// bottom edges. Each frame is saved (frames/screens/) for docs/screens/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "DrawnSession.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

bool isBlack(uint32_t p) { return PixelImage::red(p) + PixelImage::green(p) + PixelImage::blue(p) < 24; }
// The ground's earth band (with its darker streaks).
bool isEarth(uint32_t p) {
  const int r = PixelImage::red(p), g = PixelImage::green(p), b = PixelImage::blue(p);
  return r > 150 && g > 90 && g < 170 && b < 110 && r > g;
}
// The camera's background colour (#8fd3ff): what shows where no art is.
bool isBackground(uint32_t p) {
  return std::abs(PixelImage::red(p) - 0x8f) < 4 && std::abs(PixelImage::green(p) - 0xd3) < 4 &&
         std::abs(PixelImage::blue(p) - 0xff) < 4;
}
bool isButtonBlue(uint32_t p) { return PixelImage::blue(p) > 200 && PixelImage::red(p) < 140; }

struct Size {
  int w, h;
};

class ScreenSizes : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(drawn.open("sizes-" + std::to_string(GetParam().w), &error)) << error;
    Graphics::Options g;
    g.width = GetParam().w;
    g.height = GetParam().h;
    ASSERT_TRUE(session.openGraphics(g, &error)) << error;
    session.touchControls().mode = TouchControls::Mode::Shown;
    ASSERT_TRUE(session.start("Game"));
  }
  void run(int frames) { drawn.run(frames); }
  PixelImage frame() { return drawn.frame(); }
  World& world() { return session.world(); }

  // Checks one frame by region and saves it as game-WxH-<where>.png.
  void checkFrame(const std::string& where) {
    SCOPED_TRACE(where);
    const int w = GetParam().w, h = GetParam().h;
    PixelImage image = frame();
    ASSERT_EQ(image.width(), w);
    ASSERT_EQ(image.height(), h);
    const std::string name = "game-" + std::to_string(w) + "x" + std::to_string(h) + "-" + where + ".png";
    image.savePng(std::string(VELORRA_SHOT_OUT) + "/screens/" + name, world().log);

    // No bars: nothing black along any edge.
    EXPECT_EQ(countPixels(image, {0, 0, 4, h}, isBlack), 0);
    EXPECT_EQ(countPixels(image, {w - 4, 0, 4, h}, isBlack), 0);
    EXPECT_EQ(countPixels(image, {0, 0, w, 4}, isBlack), 0);
    EXPECT_EQ(countPixels(image, {0, h - 4, w, 4}, isBlack), 0);

    // The ground's earth reaches both edges at its own height, and no background shows in the
    // bottom corners (past the level's edge the art goes on).
    Camera* camera = Camera::main(world());
    ASSERT_NE(camera, nullptr);
    const int earthY = int(camera->worldToScreenPoint({0.f, -0.5f, 0.f}).y);
    ASSERT_GT(earthY, 8);
    ASSERT_LT(earthY, h - 8);
    // Where a level wall stands at the frame's edge (4:3 at the bounds), the wall is the art there.
    auto wallAt = [&](float worldX) {
      for (const char* path : {"Level/Wall Left", "Level/Wall Right"}) {
        SceneObject* wall = world().findPath(path);
        if (wall && std::fabs(worldX - wall->position().x) <= wall->lossyScale().x * 0.5f + 0.05f) return true;
      }
      return false;
    };
    // Ground of the level (its top at y 0) under a world x; the art past the level's ends too.
    auto groundAt = [&](float worldX) {
      for (SceneObject* g : world().findAllWithTag("ground"))
        if (g->position().y < 0.f && std::fabs(worldX - g->position().x) <= g->lossyScale().x * 0.5f + 0.05f)
          return true;
      for (const char* path : {"Scenery Past The Edges/Ground Past Left", "Scenery Past The Edges/Ground Past Right"}) {
        SceneObject* past = world().findPath(path);
        if (past && std::fabs(worldX - past->position().x) <= past->lossyScale().x * 0.5f + 0.05f) return true;
      }
      return false;
    };
    for (int x0 : {0, w - 6}) {
      SCOPED_TRACE(x0);
      const SDL_Rect band{x0, earthY - 6, 6, 12};
      const float edgeX = camera->screenToWorldPoint({float(x0) + 3.f, float(earthY), 0.f}).x;
      // Neither: a pit of the section that is on is at the edge, nothing to stand on and no earth.
      if (wallAt(edgeX)) {
        EXPECT_EQ(countPixels(image, band, isBackground), 0);
      } else if (groundAt(edgeX)) {
        EXPECT_GT(countPixels(image, band, isEarth), 36);
      }
    }
    const int corner = h / 10;
    EXPECT_EQ(countPixels(image, {0, h - corner, corner, corner}, isBackground), 0);
    EXPECT_EQ(countPixels(image, {w - corner, h - corner, corner, corner}, isBackground), 0);

    // The pause button sits in the top-right corner, drawn where its rectangle says.
    SceneObject* pause = world().findPath("HUD/GameCanvas/PauseButton");
    ASSERT_NE(pause, nullptr);
    const float scale = UiLayout::canvasOf(*pause)->scaleFor(w, h);
    const SDL_FRect box = UiLayout::toScreen(UiLayout::rectOf(*pause, w, h), scale, h);
    EXPECT_NEAR(box.x + box.w, w - 20.f * scale, 2.f);
    EXPECT_NEAR(box.y, 16.f * scale, 2.f);
    const SDL_Rect pauseRect{int(box.x), int(box.y), int(box.w), int(box.h)};
    EXPECT_GT(countPixels(image, pauseRect, isButtonBlue), int(box.w * box.h * 0.3f));

    // The joystick keeps to the bottom-left corner and the fire button to the bottom right.
    auto* stick = world().findComponent<OnScreenJoystick>();
    ASSERT_NE(stick, nullptr);
    const glm::vec2 screen = session.input().screenSize;
    EXPECT_NEAR(stick->placedCenter(screen).x, 190.f, 0.01f);
    EXPECT_NEAR(stick->placedCenter(screen).y, 560.f, 0.01f);
    SceneObject* fire = world().findPath("TouchControls/FireButton");
    ASSERT_NE(fire, nullptr);
    EXPECT_NEAR(fire->getComponent<OnScreenButton>()->placedCenter(screen).x, screen.x - 280.f, 0.01f);
  }

  // Where the hero is drawn: the bounding box of what changes when it is hidden.
  SDL_Rect heroBox() {
    SceneObject* hero = world().findWithTag("Player");
    PixelImage with = frame();
    hero->setActive(false);
    PixelImage without = frame();
    hero->setActive(true);
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        if (with.at(x, y) != without.at(x, y)) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  DrawnSession drawn;
  GameSession& session = drawn.session;
};

TEST_P(ScreenSizes, FillTheFrameAtTheStartAndAtBothBounds) {
  const int w = GetParam().w, h = GetParam().h;
  fs::create_directories(std::string(VELORRA_SHOT_OUT) + "/screens");
  run(30);
  checkFrame("start");
  // The hero stands near the middle, a little more than a hero's height tall on screen.
  SceneObject* hero = world().findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  SDL_Rect box = heroBox();
  ASSERT_GT(box.w, 0);
  const float pixelsPerUnit = float(h) / 10.f;
  EXPECT_NEAR(box.x + box.w * 0.5f, w * 0.5f, 1.5f * pixelsPerUnit);
  EXPECT_NEAR(box.h, 1.8f * pixelsPerUnit, 0.3f * pixelsPerUnit);

  // The camera at each end of its follow bounds, the hero beside it.
  SceneObject* camera = world().findPath("CameraMain");
  ASSERT_NE(camera, nullptr);
  struct End {
    const char* name;
    float cameraX, heroX;
  };
  for (const End& end : {End{"left", -6.f, -8.f}, End{"right", 58.f, 60.f}}) {
    hero->setPosition({end.heroX, 0.6f, 0.f});
    camera->setPosition({end.cameraX, 2.f, -10.f});
    run(20);
    EXPECT_NEAR(camera->position().x, end.cameraX, 0.01f) << end.name;
    checkFrame(end.name);
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneDesktopTablet, ScreenSizes,
                         ::testing::Values(Size{2520, 1080}, Size{2340, 1080}, Size{1920, 1080}, Size{1280, 720},
                                           Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace

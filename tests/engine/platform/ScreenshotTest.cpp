// Frames of the Game scene drawn off-screen, checked by regions: where the camera puts the
// hero and the health bar, the HUD text, a panel shown and hidden, and an Arabic label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/input/OnScreenJoystick.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/platform/DebugView.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "DrawnSession.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Bounding box of the pixels where two frames differ by more than a little.
SDL_Rect differingPixels(const PixelImage& a, const PixelImage& b, const SDL_Rect& within) {
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (int y = within.y; y < within.y + within.h; ++y)
    for (int x = within.x; x < within.x + within.w; ++x) {
      uint32_t p = a.at(x, y), q = b.at(x, y);
      int d = std::abs(PixelImage::red(p) - PixelImage::red(q)) +
              std::abs(PixelImage::green(p) - PixelImage::green(q)) +
              std::abs(PixelImage::blue(p) - PixelImage::blue(q));
      if (d > 24) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

class GameFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(drawn.open("shots", &error)) << error;
    session.content().addTemplateText("DrawTestLevel",
                                      readFile(std::string(VELORRA_SHOT_DATA) + "/DrawTestLevel.json"));
    Graphics::Options g;
    ASSERT_TRUE(session.openGraphics(g, &error)) << error;
    ASSERT_TRUE(session.start("Game"));
    level = session.world().spawn(TemplateRef{"DrawTestLevel"});
    ASSERT_NE(level, nullptr);
    run(5);
  }
  void run(int frames) { drawn.run(frames); }
  PixelImage frame() { return drawn.frame(); }
  World& world() { return session.world(); }

  DrawnSession drawn;
  GameSession& session = drawn.session;
  SceneObject* level = nullptr;
};

TEST_F(GameFrames, HeroAndHealthBarAreWhereTheCameraPutsThem) {
  SceneObject* hero = world().findPath("DrawTestLevel/FixtureHero");
  ASSERT_NE(hero, nullptr);
  SDL_Rect whole{0, 0, 1280, 720};
  std::vector<SDL_Rect> boxes;
  for (float cameraX : {0.f, 1.5f}) {
    SCOPED_TRACE(cameraX);
    world().findPath("CameraMain")->setPosition({cameraX, 0.f, -10.f});
    PixelImage with = frame();
    hero->setActive(false);
    PixelImage without = frame();
    hero->setActive(true);
    SDL_Rect box = differingPixels(with, without, whole);
    ASSERT_GT(box.w, 0);
    Camera* camera = Camera::main(world());
    ASSERT_NE(camera, nullptr);
    // The pivot is between the feet: the bottom middle of the drawn hero (72 px per unit).
    glm::vec3 feet = camera->worldToScreenPoint(hero->position());
    EXPECT_NEAR(box.y + box.h, feet.y, 4);
    EXPECT_GT(feet.x, box.x + box.w * 0.2f);  // the gun reaches out to the right
    EXPECT_LT(feet.x, box.x + box.w * 0.5f);
    EXPECT_NEAR(box.h, 1.8f * 72.f, 16);  // the part frame is 1.8 units tall, hats included
    boxes.push_back(box);
  }
  // Moving the camera 1.5 units right moves the hero 1.5 x 72 pixels left.
  EXPECT_EQ(boxes[0].x - boxes[1].x, 108);
  EXPECT_EQ(boxes[0].y, boxes[1].y);

  // The health bar: tinted green at full health, a red tint shows as red at the same place.
  SceneObject* bar = world().findByName("HealthBar");
  ASSERT_NE(bar, nullptr);
  glm::vec3 at = Camera::main(world())->worldToScreenPoint(bar->position());
  SDL_Rect around{int(at.x) - 60, int(at.y) - 6, 120, 12};
  auto green = [](uint32_t p) { return PixelImage::green(p) > 200 && PixelImage::red(p) < 80; };
  auto red = [](uint32_t p) { return PixelImage::red(p) > 200 && PixelImage::green(p) < 80; };
  EXPECT_GT(countPixels(frame(), around, green), 600);
  bar->getComponent<SpriteRenderer>()->color = {1, 0, 0, 1};
  PixelImage hurt = frame();
  EXPECT_GT(countPixels(hurt, around, red), 600);
  EXPECT_EQ(countPixels(hurt, around, green), 0);
}

TEST_F(GameFrames, HudTextAndPanels) {
  // The counting score top right, in its cream colour; empty text leaves only the backdrop.
  auto cream = [](uint32_t p) {
    return PixelImage::red(p) > 235 && PixelImage::green(p) > 225 && PixelImage::blue(p) > 190;
  };
  SDL_Rect scoreBox{1280 - 130 - 170, 22, 170, 60};
  setLabelText(*world().findPath("HUD/GameCanvas/ScoreText"), "1250");
  EXPECT_GT(countPixels(frame(), scoreBox, cream), 150);
  setLabelText(*world().findPath("HUD/GameCanvas/ScoreText"), "");
  EXPECT_LT(countPixels(frame(), scoreBox, cream), 10);

  // The skull counter and its shadow: the text's pixels and dark shadow pixels beside them.
  SDL_Rect skullBox{100, 40, 200, 70};
  auto dark = [](uint32_t p) {
    return PixelImage::red(p) < 110 && PixelImage::green(p) < 130 && PixelImage::blue(p) < 150;
  };
  PixelImage hud = frame();
  EXPECT_GT(countPixels(hud, skullBox, cream), 100);
  EXPECT_GT(countPixels(hud, skullBox, dark), 30);

  // The pause panel is hidden at the start and shown by a pause.
  SDL_Rect centre{540, 300, 200, 120};
  auto panelCream = [](uint32_t p) {
    return PixelImage::red(p) > 240 && PixelImage::green(p) > 230 && PixelImage::blue(p) > 200;
  };
  EXPECT_LT(countPixels(hud, centre, panelCream), 200);
  EXPECT_FALSE(world().findPath("HUD/PauseCanvas")->activeSelf());
  world().sendMessage(*world().findWithTag("GameController"), "Pause", true);
  run(1);
  PixelImage paused = frame();
  EXPECT_GT(countPixels(paused, centre, panelCream), 5000);
  paused.savePng(std::string(VELORRA_SHOT_OUT) + "/paused.png", world().log);
  world().sendMessage(*world().findWithTag("GameController"), "Unpause");
  run(1);
  EXPECT_LT(countPixels(frame(), centre, panelCream), 200);
}

// An interface image drawn wider than a texture may be is rasterised at the largest size of its
// shape and scaled up: drawn, with no error.
TEST_F(GameFrames, ImageWiderThanATextureIsDrawnScaledUp) {
  SceneObject* wide = world().createObject("Wide", world().findPath("HUD/GameCanvas"));
  auto* rect = wide->addComponent<RectTransform>();
  rect->sizeDelta = {6000.f, 300.f};
  wide->addComponent<Image>()->sprite = "panel";
  const std::size_t errorsBefore = world().log.errorCount();
  PixelImage image = frame();
  EXPECT_EQ(world().log.errorCount(), errorsBefore);
  auto panelCream = [](uint32_t p) {
    return PixelImage::red(p) > 240 && PixelImage::green(p) > 230 && PixelImage::blue(p) > 200;
  };
  EXPECT_GT(countPixels(image, SDL_Rect{540, 330, 200, 60}, panelCream), 5000);
}

TEST_F(GameFrames, ArabicLabelRunsRightToLeft) {
  // The same wide box with natural alignment: Arabic hugs the right edge, English the left.
  SceneObject* canvas = world().findPath("HUD/GameCanvas");
  SceneObject* label = world().createObject("Probe", canvas);
  auto* rt = label->addComponent<RectTransform>();
  rt->sizeDelta = {800, 80};
  auto* text = label->addComponent<Text>();
  text->alignment = -1;
  text->fontSize = 40;
  text->color = {1, 0, 0, 1};
  SDL_Rect box{240, 320, 800, 80};
  SDL_Rect left{240, 320, 400, 80}, right{640, 320, 400, 80};
  auto redText = [](uint32_t p) {
    return PixelImage::red(p) > 200 && PixelImage::green(p) < 60 && PixelImage::blue(p) < 60;
  };
  text->text = "إلى الأمام";
  PixelImage ar = frame();
  EXPECT_GT(countPixels(ar, right, redText), 100);
  EXPECT_EQ(countPixels(ar, left, redText), 0);
  text->text = "Forward";
  PixelImage en = frame();
  EXPECT_GT(countPixels(en, left, redText), 100);
  EXPECT_EQ(countPixels(en, right, redText), 0);
  (void)box;

  // The scene's Arabic pause texts draw when their set is switched on.
  world().sendMessage(*world().findWithTag("GameController"), "Pause", true);
  world().findPath("HUD/PauseCanvas/Title")->setActive(false);
  world().findPath("HUD/PauseCanvas/Hint")->setActive(false);
  PixelImage none = frame();
  world().findPath("HUD/PauseCanvas/Arabic")->setActive(true);
  PixelImage arabic = frame();
  SDL_Rect titleBox{340, 205, 600, 90};
  EXPECT_GT(differingPixels(none, arabic, titleBox).w, 100);
  arabic.savePng(std::string(VELORRA_SHOT_OUT) + "/paused-arabic.png", world().log);
}

TEST_F(GameFrames, EveryFrameOfTheLevelIsSavedAsPng) {
  run(30);
  std::string path = std::string(VELORRA_SHOT_OUT) + "/game.png";
  session.graphics()->renderer().requestScreenshot(path);
  run(1);
  EXPECT_TRUE(session.graphics()->renderer().lastScreenshotOk());
  PixelImage saved = frame();
  EXPECT_TRUE(fs::exists(path));
  session.graphics()->renderer().requestScreenshot("/nonexistent-dir/x.png");
  run(1);
  EXPECT_FALSE(session.graphics()->renderer().lastScreenshotOk());
  EXPECT_TRUE(world().log.contains("/nonexistent-dir/x.png"));
}

}  // namespace

namespace {

TEST_F(GameFrames, OnScreenControlsAreDrawnWhereTheyTakeTouchesAndCanBeHidden) {
  engine::TouchControls& touch = session.touchControls();
  touch.mode = engine::TouchControls::Mode::Hidden;
  run(2);
  PixelImage hidden = frame();
  touch.mode = engine::TouchControls::Mode::Shown;
  run(2);
  PixelImage shown = frame();
  engine::OnScreenJoystick* stick = world().findComponent<engine::OnScreenJoystick>();
  ASSERT_NE(stick, nullptr);
  // At 1280x720 reference pixels are window pixels.
  const glm::vec2 centre = stick->placedCenter();
  SDL_Rect area{int(centre.x - stick->size.x / 2), int(centre.y - stick->size.y / 2), int(stick->size.x),
                int(stick->size.y)};
  SDL_Rect changed = differingPixels(hidden, shown, area);
  EXPECT_GT(changed.w, stick->size.x * 0.8f);
  EXPECT_GT(changed.h, stick->size.y * 0.8f);
  // A finger on the joystick moves the knob it draws.
  session.input().beginFrame();
  session.input().setFinger(1, centre + glm::vec2(60.f, 0.f), true);
  session.frame(1.0 / 60.0);
  EXPECT_GT(session.input().getTouchAxis("Horizontal"), 0.5f);
  PixelImage dragged = frame();
  SDL_Rect moved = differingPixels(shown, dragged, area);
  EXPECT_GT(moved.x + moved.w, int(centre.x) + 40);
}

}  // namespace

namespace {

TEST_F(GameFrames, DebugViewDrawsCollidersCameraBoundsAndStatus) {
  engine::DebugView& debug = session.graphics()->debugView();
  auto exactly = [](SDL_Color c) {
    return [c](uint32_t p) {
      return PixelImage::red(p) == c.r && PixelImage::green(p) == c.g && PixelImage::blue(p) == c.b;
    };
  };
  const SDL_Rect whole{0, 0, 1280, 720};
  const SDL_Color colours[] = {DebugView::kSolidColour, DebugView::kTriggerColour, DebugView::kBoundsColour,
                               DebugView::kDeadZoneColour};
  PixelImage off = frame();
  for (SDL_Color c : colours) EXPECT_EQ(countPixels(off, whole, exactly(c)), 0);

  debug.enabled = true;
  PixelImage on = frame();
  // Ground and walls are solid, the zoom region a trigger; bounds and dead zone come from the
  // camera's follow settings.
  for (SDL_Color c : colours) EXPECT_GT(countPixels(on, whole, exactly(c)), 100) << int(c.r) << "," << int(c.g);
  // The dead zone is centred on the camera: xMargin and yMargin 1 unit, 72 pixels a unit.
  Camera* camera = Camera::main(world());
  glm::vec3 centre = camera->worldToScreenPoint(camera->object().position());
  SDL_Rect around{int(centre.x) - 80, int(centre.y) - 80, 160, 160};
  SDL_Rect inside{int(centre.x) - 60, int(centre.y) - 60, 120, 120};
  const auto deadZone = exactly(DebugView::kDeadZoneColour);
  EXPECT_GT(countPixels(on, around, deadZone), 4 * 100);
  EXPECT_EQ(countPixels(on, inside, deadZone), 0);

  // The status line counts every object and every collider the physics world holds.
  int objects = 0;
  world().forEachObject([&](SceneObject&) { ++objects; });
  const size_t colliders = world().require<PhysicsWorld2D>().outlines().size();
  EXPECT_NE(debug.statusLine().find(std::to_string(objects) + " objects"), std::string::npos) << debug.statusLine();
  EXPECT_NE(debug.statusLine().find(std::to_string(colliders) + " colliders"), std::string::npos);
  EXPECT_NE(debug.statusLine().find("fps"), std::string::npos);
  on.savePng(std::string(VELORRA_SHOT_OUT) + "/debug-view.png", world().log);
}

}  // namespace

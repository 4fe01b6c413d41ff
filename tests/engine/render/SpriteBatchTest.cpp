#include "RenderFixture.h"

#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::test {
namespace {

class SpriteBatchTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    library = std::make_unique<SpriteLibrary>(target->renderer(), log, view.pixelsPerUnit());
    ASSERT_TRUE(library->loadManifest(dataPath("sprites.json")));
  }
  void TearDown() override { library.reset(); }

  int draw() { return batch.end(target->renderer()); }

  std::unique_ptr<SpriteLibrary> library;
  SpriteBatch batch{log};
};

TEST_F(SpriteBatchTest, SpriteLandsWhereTheViewSays) {
  struct Case {
    const char* sprite;
    glm::vec2 cameraCentre;
    glm::vec2 position;
    glm::vec2 pivotOffset;  // world offset from position to the sprite's centre
    int sidePixels;
  };
  const Case cases[] = {
      {"red", {0, 0}, {0, 0}, {0, 0}, 50},
      {"red", {0, 0}, {2, 1}, {0, 0}, 50},
      {"red", {1, -0.5f}, {-1.5f, -0.5f}, {0, 0}, 50},
      {"feet", {0, 0}, {0, -1.5f}, {0, 1}, 100},  // pivot at the bottom middle, 2x2 units
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sprite << " at " << c.position.x << "," << c.position.y);
    target->clear({0, 0, 0, 255});
    View2D v = view;
    v.centre = c.cameraCentre;
    batch.begin(v);
    SpriteInstance at;
    at.position = c.position;
    batch.drawSprite(library->sprite(c.sprite), at);
    EXPECT_EQ(draw(), 1);

    const SDL_Rect ink = findPixels(frame(), isRed);
    const glm::vec2 expected = v.worldToScreen(c.position + c.pivotOffset);
    EXPECT_NEAR(ink.x + ink.w * 0.5f, expected.x, 1.0f);
    EXPECT_NEAR(ink.y + ink.h * 0.5f, expected.y, 1.0f);
    EXPECT_NEAR(ink.w, c.sidePixels, 1);
    EXPECT_NEAR(ink.h, c.sidePixels, 1);
  }
}

TEST_F(SpriteBatchTest, RotationAndFlipTurnTheImage) {
  // quadrants.svg is 2x1 units: red top-left, green top-right, blue bottom-left,
  // white bottom-right. Probes are world points relative to the sprite's centre.
  using Check = bool (*)(uint32_t);
  struct Probe {
    glm::vec2 at;
    Check colour;
  };
  struct Case {
    const char* name;
    float rotation;
    bool flipX, flipY;
    Probe probes[4];
  };
  const Case cases[] = {
      {"upright",
       0,
       false,
       false,
       {{{-0.5f, 0.25f}, isRed}, {{0.5f, 0.25f}, isGreen}, {{-0.5f, -0.25f}, isBlue}, {{0.5f, -0.25f}, isWhite}}},
      {"flip x",
       0,
       true,
       false,
       {{{-0.5f, 0.25f}, isGreen}, {{0.5f, 0.25f}, isRed}, {{-0.5f, -0.25f}, isWhite}, {{0.5f, -0.25f}, isBlue}}},
      {"flip y",
       0,
       false,
       true,
       {{{-0.5f, 0.25f}, isBlue}, {{0.5f, 0.25f}, isWhite}, {{-0.5f, -0.25f}, isRed}, {{0.5f, -0.25f}, isGreen}}},
      {"turn 90 ccw",
       90,
       false,
       false,
       {{{-0.25f, -0.5f}, isRed}, {{-0.25f, 0.5f}, isGreen}, {{0.25f, -0.5f}, isBlue}, {{0.25f, 0.5f}, isWhite}}},
      {"turn 180",
       180,
       false,
       false,
       {{{-0.5f, 0.25f}, isWhite}, {{0.5f, 0.25f}, isBlue}, {{-0.5f, -0.25f}, isGreen}, {{0.5f, -0.25f}, isRed}}},
  };
  const glm::vec2 centre{0.6f, -0.4f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->clear({0, 0, 0, 255});
    batch.begin(view);
    SpriteInstance at;
    at.position = centre;
    at.rotationDegrees = c.rotation;
    at.flipX = c.flipX;
    at.flipY = c.flipY;
    batch.drawSprite(library->sprite("quadrants"), at);
    draw();
    const PixelImage image = frame();
    for (const Probe& p : c.probes) {
      const glm::vec2 s = view.worldToScreen(centre + p.at);
      const uint32_t pixel = image.at(int(s.x), int(s.y));
      EXPECT_TRUE(p.colour(pixel)) << "at " << p.at.x << "," << p.at.y << " pixel " << std::hex << pixel;
    }
  }
}

// Axes given for a sprite turned in depth replace rotation and scale: half a turn about y shows
// the image mirrored left-right at its full size.
TEST_F(SpriteBatchTest, AxesOfASpriteTurnedInDepthMirrorFromBehind) {
  const glm::vec2 centre{0.6f, -0.4f};
  batch.begin(view);
  SpriteInstance at;
  at.position = centre;
  at.rotationDegrees = 45.f;  // ignored with axes
  at.turnedInDepth = true;
  at.axisX = {-1.f, 0.f};
  at.axisY = {0.f, 1.f};
  batch.drawSprite(library->sprite("quadrants"), at);
  draw();
  const PixelImage image = frame();
  const auto colourAt = [&](glm::vec2 p) {
    const glm::vec2 s = view.worldToScreen(centre + p);
    return image.at(int(s.x), int(s.y));
  };
  EXPECT_TRUE(isGreen(colourAt({-0.5f, 0.25f})));
  EXPECT_TRUE(isRed(colourAt({0.5f, 0.25f})));
  EXPECT_TRUE(isWhite(colourAt({-0.5f, -0.25f})));
  EXPECT_TRUE(isBlue(colourAt({0.5f, -0.25f})));
}

TEST_F(SpriteBatchTest, FlipMirrorsAboutThePivot) {
  batch.begin(view);
  SpriteInstance at;
  at.position = {0, 0};
  at.flipY = true;
  batch.drawSprite(library->sprite("feet"), at);  // pivot at the bottom: flipped, it hangs down
  draw();
  const SDL_Rect ink = findPixels(frame(), isRed);
  EXPECT_NEAR(ink.y, 90, 1);
  EXPECT_NEAR(ink.h, 90, 1);  // 100 pixels tall, cut by the frame's bottom edge at 180
}

TEST_F(SpriteBatchTest, SortsByLayerThenOrderThenSubmission) {
  struct Draw {
    bool red;
    int layer, order;
  };
  struct Case {
    const char* name;
    Draw first, second;
    bool redOnTop;
  };
  const Case cases[] = {
      {"later layer on top although drawn first", {true, 1, 0}, {false, 0, 5}, true},
      {"negative layer below", {false, 0, 0}, {true, -1, 9}, false},
      {"higher order in the same layer on top", {true, 2, 3}, {false, 2, 1}, true},
      {"same key keeps submission order", {false, 0, 0}, {true, 0, 0}, true},
      {"same key keeps submission order (reversed)", {true, 0, 0}, {false, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->clear({0, 0, 0, 255});
    batch.begin(view);
    for (const Draw& d : {c.first, c.second}) {
      SpriteInstance at;
      at.layer = d.layer;
      at.order = d.order;
      at.tint = d.red ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
      if (d.red) {
        batch.drawSprite(library->sprite("red"), at);
      } else {
        batch.drawRect({1, 1}, at);
      }
    }
    draw();
    const uint32_t middle = frame().at(160, 90);
    EXPECT_EQ(isRed(middle), c.redOnTop) << std::hex << middle;
  }
}

TEST_F(SpriteBatchTest, TintMultipliesAndFades) {
  struct Case {
    SDL_Color tint;
    int r, g, b;
  };
  const Case cases[] = {
      {{255, 255, 255, 255}, 255, 255, 255},
      {{0, 0, 255, 255}, 0, 0, 255},
      {{255, 0, 0, 128}, 128, 0, 0},  // half-transparent red over black
  };
  library->addSvg("white", dataPath("white.svg"));
  for (const Case& c : cases) {
    target->clear({0, 0, 0, 255});
    batch.begin(view);
    SpriteInstance at;
    at.tint = c.tint;
    batch.drawSprite(library->sprite("white"), at);
    draw();
    const uint32_t p = frame().at(160, 90);
    EXPECT_NEAR(PixelImage::red(p), c.r, 2);
    EXPECT_NEAR(PixelImage::green(p), c.g, 2);
    EXPECT_NEAR(PixelImage::blue(p), c.b, 2);
  }
}

TEST_F(SpriteBatchTest, OneGeometryCallPerTextureRunAfterSorting) {
  batch.begin(view);
  SpriteInstance a;
  SpriteInstance plain;
  plain.layer = 1;
  batch.drawSprite(library->sprite("red"), a);
  batch.drawRect({0.5f, 0.5f}, plain);  // sorts after both red sprites
  batch.drawSprite(library->sprite("red"), a);
  batch.drawTriangle({0, 0}, {1, 0}, {0, 1}, {0, 255, 0, 255}, 1);
  EXPECT_EQ(batch.size(), 4u);
  EXPECT_EQ(draw(), 2);  // red, red | rect, triangle
  EXPECT_EQ(batch.size(), 0u);

  batch.begin(view);
  SpriteInstance top;
  top.layer = 2;
  batch.drawSprite(library->sprite("red"), a);
  batch.drawRect({0.5f, 0.5f}, plain);
  batch.drawSprite(library->sprite("red"), top);
  EXPECT_EQ(draw(), 3);  // interleaved by layer: red | rect | red
}

TEST_F(SpriteBatchTest, ShapesOutsideTheViewAreNotSubmittedAndComeBackWhenTheyReturn) {
  // The view is 320x180 pixels at 50 per unit around (0, 0): x within +-3.2, y within +-1.8.
  struct Case {
    const char* where;
    glm::vec2 position;
    bool submitted;
  };
  const Case cases[] = {
      {"in the middle", {0, 0}, true},
      {"gone off the left", {-4.0f, 0}, false},
      {"one edge still inside", {-3.6f, 0}, true},  // a 1-unit sprite reaches to x = -3.1
      {"above the top", {0, 2.4f}, false},
      {"back in view", {1, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    batch.begin(view);
    SpriteInstance at;
    at.position = c.position;
    batch.drawSprite(library->sprite("red"), at);
    batch.drawTriangle(c.position, c.position + glm::vec2(0.4f, 0), c.position + glm::vec2(0, 0.4f), {0, 255, 0, 255});
    EXPECT_EQ(batch.size(), c.submitted ? 2u : 0u);
    EXPECT_EQ(batch.culledCount(), c.submitted ? 0u : 2u);
    EXPECT_EQ(draw(), c.submitted ? 2 : 0);
  }
}

// Rectangle copies (the software renderer's fast path) draw what geometry draws: every pixel
// of one picture has a pixel of nearly the same colour at most one pixel away in the other.
TEST_F(SpriteBatchTest, RectangleCopiesDrawWhatGeometryDraws) {
  struct Case {
    const char* what;
    glm::vec2 position;
    glm::vec2 scale;
    SDL_Color tint;
    bool plain;
  };
  const Case cases[] = {
      {"at its own size", {0, 0}, {1, 1}, {255, 255, 255, 255}, false},
      {"scaled up off the pixel grid", {0.37f, -0.21f}, {1.6f, 1.3f}, {255, 255, 255, 255}, false},
      {"tinted and faded", {-1, 0.5f}, {1, 1}, {120, 255, 60, 128}, false},
      {"a plain rectangle", {1.2f, 0.3f}, {1.5f, 0.7f}, {30, 200, 90, 200}, true},
  };
  auto drawOnce = [&](const Case& c, bool copies) {
    target->clear({20, 20, 60, 255});
    batch.setRectangleCopies(copies);
    batch.begin(view);
    SpriteInstance at;
    at.position = c.position;
    at.scale = c.scale;
    at.tint = c.tint;
    if (c.plain)
      batch.drawRect({1, 1}, at);
    else
      batch.drawSprite(library->sprite("quadrants"), at);
    draw();
    return frame();
  };
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelImage geometry = drawOnce(c, false), copied = drawOnce(c, true);
    int unmatched = 0;
    for (int y = 0; y < geometry.height(); ++y)
      for (int x = 0; x < geometry.width(); ++x) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) {
            const int xx = std::clamp(x + dx, 0, geometry.width() - 1),
                      yy = std::clamp(y + dy, 0, geometry.height() - 1);
            found = near(geometry.at(x, y), copied.at(xx, yy));
          }
        unmatched += found ? 0 : 1;
      }
    EXPECT_EQ(unmatched, 0);
  }
  batch.setRectangleCopies(false);
}

TEST_F(SpriteBatchTest, TrianglesAndScreenQuadsUseTheirOwnCoordinates) {
  batch.begin(view);
  // World triangle with its right angle at (1, 1): covers screen pixel (215, 35).
  batch.drawTriangle({1, 1}, {2, 1}, {1, 1.5f}, {0, 255, 0, 255});
  const Sprite& red = library->sprite("red");
  batch.drawScreenTexture(red.texture.get(), {10, 20, 40, 30}, {255, 255, 255, 255}, 0, 0, &red.source);
  draw();
  const PixelImage image = frame();
  EXPECT_TRUE(isGreen(image.at(215, 35)));
  EXPECT_FALSE(isGreen(image.at(215, 60)));
  const SDL_Rect ink = findPixels(image, isRed);
  EXPECT_EQ(ink.x, 10);
  EXPECT_EQ(ink.y, 20);
  EXPECT_EQ(ink.w, 40);
  EXPECT_EQ(ink.h, 30);
}

// Large screen quads (a panel at 1080 pixels and more) fill their whole rectangle on the
// software target, scaled or not, with every texel where it belongs.
TEST(SpriteBatchLargeQuads, FillTheirRectangleExactly) {
  struct Case {
    int textureW, textureH;
    SDL_FRect dest;
  };
  const Case cases[] = {
      {1016, 760, {40, 30, 1011, 756}},     // below the size that used to tear
      {1024, 760, {40, 30, 1020.8f, 758}},  // the game-over panel at 1050 pixels high
      {1400, 1040, {10, 5, 1390, 1030}},
      {2048, 512, {0, 200, 1400, 300}},
  };
  Log log;
  log.echo = false;
  auto target = RenderTarget::createOffscreen(log, 1400, 1100);
  ASSERT_NE(target, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.textureW << "x" << c.textureH);
    // Left half red, right half blue: a torn quad shows the wrong colour or none.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.textureW, c.textureH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Rect left{0, 0, c.textureW / 2, c.textureH}, right{c.textureW / 2, 0, c.textureW - c.textureW / 2, c.textureH};
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    auto texture = Texture::fromSurface(target->renderer(), surface, log);
    SDL_FreeSurface(surface);
    ASSERT_NE(texture, nullptr);
    target->clear({0, 0, 0, 255});
    SpriteBatch batch{log};
    batch.begin(View2D{});
    batch.drawScreenTexture(texture.get(), c.dest);
    batch.end(target->renderer());
    const PixelImage image = target->readPixels();
    const int x0 = int(std::ceil(c.dest.x)) + 1, x1 = int(c.dest.x + c.dest.w) - 2;
    const int y0 = int(std::ceil(c.dest.y)) + 1, y1 = int(c.dest.y + c.dest.h) - 2;
    const float middle = c.dest.x + c.dest.w * 0.5f;
    int wrong = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (std::fabs(float(x) + 0.5f - middle) < 2.f) continue;
        const bool expectRed = float(x) + 0.5f < middle;
        wrong += expectRed ? !isRed(image.at(x, y)) : !isBlue(image.at(x, y));
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Geometry fills only a sprite's visible part: that part lands where it lies in the whole
// sprite, however the sprite is turned, flipped or pivoted.
TEST_F(SpriteBatchTest, OnlyTheVisiblePartIsDrawnWhereTheWholeSpriteHasIt) {
  const Sprite& whole = library->sprite("quadrants");
  Sprite part = whole;
  // The top-right quarter of the texture, as if the rest were transparent.
  part.visible = {whole.source.x + whole.source.w / 2, whole.source.y, whole.source.w / 2, whole.source.h / 2};
  Sprite wholeSprite = whole;
  struct Case {
    float rotation;
    bool flipX, flipY;
    glm::vec2 pivot;
  };
  const Case cases[] = {{0, false, false, {0.5f, 0.5f}},
                        {0, true, false, {0.5f, 0.5f}},
                        {0, false, true, {0.2f, 0.0f}},
                        {30, true, true, {0.0f, 1.0f}},
                        {90, false, false, {0.7f, 0.3f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " flip " << c.flipX << c.flipY);
    part.pivot = wholeSprite.pivot = c.pivot;
    SpriteInstance at;
    at.position = {0.3f, -0.2f};
    at.scale = {1.5f, 1.5f};
    at.rotationDegrees = c.rotation;
    at.flipX = c.flipX;
    at.flipY = c.flipY;
    auto picture = [&](const Sprite& sprite) {
      target->clear({0, 0, 0, 255});
      batch.begin(view);
      batch.drawSprite(sprite, at);
      draw();
      return frame();
    };
    const PixelImage trimmed = picture(part);
    const PixelImage full = picture(wholeSprite);
    // Every pixel the trimmed draw touched shows what the whole sprite shows there, and it
    // touched about a quarter of what the whole sprite covers.
    int touched = 0, covered = 0, wrong = 0;
    for (std::size_t i = 0; i < full.pixels().size(); ++i) {
      const bool inFull = (full.pixels()[i] & 0xffffffu) != 0, inPart = (trimmed.pixels()[i] & 0xffffffu) != 0;
      covered += inFull;
      touched += inPart;
      wrong += inPart && trimmed.pixels()[i] != full.pixels()[i];
    }
    EXPECT_LE(wrong, touched / 50);  // edge pixels may round the other way
    EXPECT_NEAR(double(touched), covered / 4.0, covered / 20.0);
  }
}

// The leading draws that match the last frame's come from one picture of them, and the frame
// looks the same as when they are drawn one by one.
TEST_F(SpriteBatchTest, SteadyLeadingDrawsComeFromAPictureThatLooksTheSame) {
  struct Scene {
    glm::vec2 still{-1.0f, 0.0f};  // the backdrop
    glm::vec2 moving{1.0f, 0.5f};  // drawn above it
    SDL_Color clear{10, 20, 30, 255};
  };
  auto drawScene = [&](const Scene& scene, bool keep) {
    target->clear(scene.clear);
    batch.begin(view);
    if (keep) batch.keepSteadyBackdrop(scene.clear);
    SpriteInstance back;
    back.position = scene.still;
    back.rotationDegrees = 20;
    back.tint = {255, 255, 255, 140};  // blended over the clear colour
    batch.drawSprite(library->sprite("quadrants"), back);
    SpriteInstance front;
    front.position = scene.moving;
    front.layer = 1;
    batch.drawSprite(library->sprite("red"), front);
    EXPECT_GT(draw(), 0);
    return frame();
  };
  struct Step {
    const char* what;
    Scene scene;
    std::size_t reused;
  };
  Scene moved;
  moved.moving = {0.5f, -1.0f};
  Scene backdropMoved = moved;
  backdropMoved.still = {-0.9f, 0.0f};
  Scene otherClear = backdropMoved;
  otherClear.clear = {40, 0, 0, 255};
  auto nudged = [](Scene scene, float dx) {
    scene.still.x += dx;
    return scene;
  };
  const Step steps[] = {
      {"first frame: nothing to compare with", Scene{}, 0},
      {"the same frame again", Scene{}, 2},
      {"only the front sprite moved", moved, 1},
      {"and stays there", moved, 2},
      {"the backdrop moved", backdropMoved, 0},
      {"the frame starts from another colour", otherClear, 0},
      {"and stays", otherClear, 2},
      // The fixture's view has 50 pixels a unit: 1.2e-5 units are 0.6 thousandths of a pixel.
      {"the backdrop off by less than a thousandth of a pixel", nudged(otherClear, 1.2e-5f), 2},
      {"off by more than that from the picture, a little at a time", nudged(otherClear, 2.4e-5f), 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const PixelImage plain = drawScene(step.scene, false);
    // The plain draw above is no frame of the steady backdrop's: it compares with the last kept one.
    const PixelImage kept = drawScene(step.scene, true);
    EXPECT_EQ(batch.steadyDrawsReused(), step.reused);
    EXPECT_TRUE(kept.pixels() == plain.pixels());
  }
}

TEST_F(SpriteBatchTest, EndWithoutRendererDropsTheQueueWithAnError) {
  log.clear();  // the manifest's own bad entries
  batch.begin(view);
  batch.drawRect({1, 1}, {});
  EXPECT_EQ(batch.end(nullptr), -1);
  EXPECT_EQ(batch.size(), 0u);
  ASSERT_EQ(log.errors().size(), 1u);
}

}  // namespace
}  // namespace engine::test

/*
 * Draws SVG sprites into a small offscreen frame and checks the resulting pixels, atlas
 * rectangles, counters and logged errors. A library is filled from a manifest or one SVG at a
 * time, its sprites pass through a batch (clear, begin, draw, end), and the frame is then read
 * back. The fixture's log is shared by everything inside one test, so an error count covers what
 * happened since the last clear. The disk cache tests open several libraries on one temporary
 * folder in turn, while the rasterizer tests work from SVG text in memory without a renderer.
 */
#include "RenderFixture.h"

#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace engine::test {
namespace {

// The wide margins let slightly blended pixels still count. The blue that the checker test clears
// to, (0, 0, 255), matches neither colour test: its red is too low here, and its blue is too high
// for black.
bool isMagenta(uint32_t p) {
  return PixelImage::red(p) > 200 && PixelImage::blue(p) > 200 && PixelImage::green(p) < 60;
}
bool isBlack(uint32_t p) { return PixelImage::red(p) < 30 && PixelImage::green(p) < 30 && PixelImage::blue(p) < 30; }

class SpriteLibraryTest : public RenderFixture {};

TEST_F(SpriteLibraryTest, ManifestGivesSizesAndPivots) {
  SpriteLibrary library(target->renderer(), log, view.pixelsPerUnit());
  ASSERT_TRUE(library.loadManifest(dataPath("sprites.json")));
  const Sprite& red = library.sprite("red");
  EXPECT_FALSE(red.isPlaceholder);
  EXPECT_FLOAT_EQ(red.size.x, 1.0f);
  EXPECT_EQ(red.source.w, 50);  // 1 unit at 50 pixels per unit
  const Sprite& feet = library.sprite("feet");
  EXPECT_FLOAT_EQ(feet.size.x, 2.0f);  // 100 SVG units at 50 per world unit
  EXPECT_FLOAT_EQ(feet.pivot.y, 0.0f);
  EXPECT_FLOAT_EQ(library.sprite("quadrants").size.y, 1.0f);
}

TEST_F(SpriteLibraryTest, BadSpriteFileGivesOneErrorAndAVisibleChecker) {
  for (const char* name : {"gone", "broken"}) {
    SCOPED_TRACE(name);
    // The log outlives the loop body. Without this the second pass would also count the error of
    // the first and find 2 instead of 1.
    log.clear();
    SpriteLibrary library(target->renderer(), log, view.pixelsPerUnit());
    // Only the bad sprite, so its error is the only one expected.
    const std::string file = std::string(name) == "gone" ? "no-such-file.svg" : "broken.svg";
    EXPECT_FALSE(library.addSvg(name, dataPath(file)));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(file), std::string::npos) << log.errors()[0];

    const Sprite& sprite = library.sprite(name);
    EXPECT_TRUE(sprite.isPlaceholder);
    ASSERT_NE(sprite.texture, nullptr);
    target->clear({0, 0, 255, 255});
    SpriteBatch batch(log);
    batch.begin(view);
    batch.drawSprite(sprite, {});
    batch.end(target->renderer());
    const PixelImage image = frame();
    const SDL_Rect magenta = findPixels(image, isMagenta);
    const SDL_Rect black = findPixels(image, isBlack);
    EXPECT_GT(magenta.w, 0);
    EXPECT_GT(black.w, 0);
    // A default instance sits at the world origin, the middle of the 320 pixel wide frame. The
    // slack of 8 allows for magenta squares that do not reach both edges of the checker alike.
    EXPECT_NEAR(magenta.x + magenta.w / 2, 160, 8);
    EXPECT_EQ(log.errors().size(), 1u);  // drawing it does not log again
  }
}

TEST_F(SpriteLibraryTest, ManifestWithBadEntriesStillLoadsTheGoodOnes) {
  SpriteLibrary library(target->renderer(), log, view.pixelsPerUnit());
  // A bad entry does not fail the load: the result stays true, and the failures show up as log
  // lines and placeholders.
  EXPECT_TRUE(library.loadManifest(dataPath("sprites.json")));
  ASSERT_EQ(log.errors().size(), 2u);  // "gone" and "broken"
  EXPECT_TRUE(library.sprite("gone").isPlaceholder);
  EXPECT_TRUE(library.sprite("broken").isPlaceholder);
  EXPECT_FALSE(library.sprite("red").isPlaceholder);
}

TEST_F(SpriteLibraryTest, ManifestErrorsNameFileAndField) {
  struct Case {
    const char* file;
    bool loads;
    const char* mentions;
  };
  // A file that cannot be read or parsed fails as a whole. A wrong field inside valid JSON costs
  // one error, which gives the path to the field, and the load still succeeds.
  const Case cases[] = {
      {"missing.json", false, "missing.json"},
      {"not-json.json", false, "not valid JSON"},
      {"bad-pivot.json", true, "sprites.red.pivot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    log.clear();
    SpriteLibrary library(target->renderer(), log, view.pixelsPerUnit());
    EXPECT_EQ(library.loadManifest(dataPath(c.file)), c.loads);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(c.mentions), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find(c.file), std::string::npos) << log.errors()[0];
  }
}

TEST_F(SpriteLibraryTest, UnknownNameIsLoggedOnce) {
  SpriteLibrary library(target->renderer(), log, view.pixelsPerUnit());
  EXPECT_TRUE(library.sprite("hero").isPlaceholder);
  EXPECT_TRUE(library.sprite("hero").isPlaceholder);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("hero"), std::string::npos);
}

TEST_F(SpriteLibraryTest, RerasterisesOnlyWhenTheScaleChangesALot) {
  // The scale is a fixed 50 so that the ratios below are plain: 55 is 10 % more and keeps the
  // texture, 200 is four times as much, and 20 is a tenth of 200.
  SpriteLibrary library(target->renderer(), log, 50.0f);
  ASSERT_TRUE(library.addSvg("red", dataPath("red.svg")));
  const Sprite& red = library.sprite("red");
  // A bare address for comparing; it does not keep the old texture alive, so it must not be
  // dereferenced after a rescale.
  const Texture* first = red.texture.get();

  library.setViewScale(55.0f);  // within 25 %
  EXPECT_EQ(red.texture.get(), first);

  library.setViewScale(200.0f);  // a window four times taller
  EXPECT_NE(red.texture.get(), first);
  EXPECT_EQ(red.source.w, 200);
  EXPECT_FLOAT_EQ(red.size.x, 1.0f);  // world size does not change

  library.setViewScale(20.0f);
  EXPECT_EQ(red.source.w, 20);
  // The library updates a sprite in place, so a reference taken before a rescale stays valid and
  // shows the new texture and source.
  EXPECT_EQ(&library.sprite("red"), &red);
}

TEST_F(SpriteLibraryTest, SpritesShareAtlasPagesAndDrawInOneCall) {
  SpriteLibrary library(target->renderer(), log, view.pixelsPerUnit());
  ASSERT_TRUE(library.loadManifest(dataPath("sprites.json")));
  const Sprite& red = library.sprite("red");
  const Sprite& feet = library.sprite("feet");
  const Sprite& quadrants = library.sprite("quadrants");
  EXPECT_EQ(library.textureCount(), 1u);
  EXPECT_EQ(red.texture, feet.texture);
  EXPECT_EQ(red.texture, quadrants.texture);
  // Packed apart, each inside the page.
  for (const Sprite* s : {&red, &feet, &quadrants}) {
    // Starting at 1 rather than 0 means that a sprite does not touch the left edge of its page.
    EXPECT_GE(s->source.x, 1);
    EXPECT_LE(s->source.x + s->source.w, library.pageSide());
    EXPECT_LE(s->source.y + s->source.h, library.pageSide());
  }
  // SDL needs somewhere to write the intersection even though just the yes or no answer is used.
  SDL_Rect overlap;
  EXPECT_FALSE(SDL_IntersectRect(&red.source, &feet.source, &overlap));

  // Three different sprites, one draw; each shows its own pixels only.
  target->clear({0, 0, 0, 255});
  SpriteBatch batch(log);
  batch.begin(view);
  SpriteInstance left, right;
  left.position = {-2, 0};
  right.position = {2, 0};
  batch.drawSprite(red, left);
  batch.drawSprite(quadrants, {});
  batch.drawSprite(red, right);
  // end() returns the number of draw calls. Three instances on one texture make 1; a sprite on
  // another page would break the run and raise it.
  EXPECT_EQ(batch.end(target->renderer()), 1);
  const PixelImage image = frame();
  EXPECT_TRUE(isRed(image.at(160 - 100, 90)));
  EXPECT_TRUE(isRed(image.at(160 + 100, 90)));
  // x = 90 is 30 pixels right of the left sprite's position, more than half its 50 pixel width, so
  // red here would come from outside its source rectangle.
  EXPECT_FALSE(isRed(image.at(160 - 100 + 30, 90))) << "nothing of the page beside it bleeds in";

  // A new scale packs everything again; references follow.
  library.setViewScale(view.pixelsPerUnit() * 3.0f);
  EXPECT_EQ(red.texture, feet.texture);
  // One world unit at 3 x 50 pixels per unit.
  EXPECT_EQ(red.source.w, 150);
}

// Rasterised sprites kept on disk: a fresh folder per test.
class SpriteCacheTest : public RenderFixture {
 protected:
  void SetUp() override {
    // An override replaces the base SetUp in GoogleTest, so the fixture's own setup has to be
    // called by hand.
    RenderFixture::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "velorra-sprite-cache-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer, and
    // `pattern` holds the real path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Just a path at this point: the folder is not created here.
    cache = root + "/sprites";
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::unique_ptr<SpriteLibrary> open(const std::string& folder, float scale) {
    auto library = std::make_unique<SpriteLibrary>(target->renderer(), log, scale);
    // The folder must be set before the manifest is loaded, because loading already rasterises or
    // reads the sprites, as the counters checked right after open() show.
    library->setCacheFolder(folder);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. Each call also logs the manifest's two bad sprites.
    EXPECT_TRUE(library->loadManifest(dataPath("sprites.json")));
    return library;
  }
  // The three good sprites of the manifest drawn side by side.
  PixelImage draw(SpriteLibrary& library) {
    target->clear({0, 0, 0, 255});
    SpriteBatch batch(log);
    batch.begin(view);
    SpriteInstance left, right;
    left.position = {-2, 0};
    right.position = {1.5f, 0};
    batch.drawSprite(library.sprite("red"), left);
    batch.drawSprite(library.sprite("quadrants"), {});
    batch.drawSprite(library.sprite("feet"), right);
    batch.end(target->renderer());
    return frame();
  }
  std::vector<std::filesystem::path> files() const {
    std::vector<std::filesystem::path> out;
    // With an error code a folder that does not exist yet gives an empty list instead of an
    // exception. Directory order is unspecified, hence the sort below, which gives the damage test
    // stable indices.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cache, ec)) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string root, cache;
};

TEST_F(SpriteCacheTest, ColdStartKeepsTheSpritesAndAWarmOneDrawsTheSameFromThem) {
  // The temporary library lives until the end of this statement, long enough for the frame to be
  // drawn and read back.
  const PixelImage uncached = draw(*open("", 50.0f));
  auto cold = open(cache, 50.0f);
  EXPECT_EQ(cold->rasterisedCount(), 3);
  EXPECT_EQ(cold->cacheReadCount(), 0);
  // "red" and "feet" are one file at two sizes: a file each.
  EXPECT_EQ(files().size(), 3u);
  EXPECT_EQ(draw(*cold).pixels(), uncached.pixels());

  // Drops the four errors logged by the two earlier loads, leaving just those of the warm start to
  // be counted.
  log.clear();
  auto warm = open(cache, 50.0f);
  EXPECT_EQ(warm->rasterisedCount(), 0);
  EXPECT_EQ(warm->cacheReadCount(), 3);
  EXPECT_EQ(draw(*warm).pixels(), uncached.pixels());
  EXPECT_EQ(log.errors().size(), 2u) << "only the manifest's two bad sprites";
}

TEST_F(SpriteCacheTest, ADamagedFileIsMadeAgain) {
  const PixelImage expected = draw(*open(cache, 50.0f));
  const std::vector<std::filesystem::path> kept = files();
  ASSERT_EQ(kept.size(), 3u);
  // The first file is cut to half its length, the second gets a wrong first byte and the third is
  // left alone, hence 2 rasterised and 1 read below.
  std::filesystem::resize_file(kept[0], std::filesystem::file_size(kept[0]) / 2);
  {
    // Opening for both reading and writing keeps the contents; writing alone would empty the file.
    // The inner scope closes it, so the byte is on disk before the next library opens the folder.
    std::fstream f(kept[1], std::ios::in | std::ios::out | std::ios::binary);
    f.put('X');  // not a sprite file any more
  }
  auto repaired = open(cache, 50.0f);
  EXPECT_EQ(repaired->rasterisedCount(), 2);
  EXPECT_EQ(repaired->cacheReadCount(), 1);
  EXPECT_EQ(draw(*repaired).pixels(), expected.pixels());
  EXPECT_EQ(open(cache, 50.0f)->cacheReadCount(), 3) << "written whole again";
}

TEST_F(SpriteCacheTest, AnotherPixelSizeOrAnotherDrawingIsAnotherFile) {
  auto library = open(cache, 50.0f);
  library->setViewScale(150.0f);
  // The counter runs on across rescales: 3 sprites at 50 and 3 more at 150. The files of the first
  // size stay beside the new ones.
  EXPECT_EQ(library->rasterisedCount(), 6);
  EXPECT_EQ(files().size(), 6u);
  library->setViewScale(50.0f);
  EXPECT_EQ(library->cacheReadCount(), 3) << "the first size is still there";

  // The same name and path with other contents is never drawn from the old pixels.
  const std::string path = root + "/changing.svg";
  // Name, path and size are the same in both passes, so a rasterised count of 1 in the second
  // shows that the file's contents decide whether kept pixels are used.
  for (const char* colour : {"#f00", "#00f"}) {
    SCOPED_TRACE(colour);
    {
      std::ofstream out(path);
      out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill=")"
          << colour << R"("/></svg>)";
    }
    SpriteLibrary single(target->renderer(), log, 50.0f);
    single.setCacheFolder(cache);
    ASSERT_TRUE(single.addSvg("changing", path));
    EXPECT_EQ(single.rasterisedCount(), 1);
    target->clear({0, 0, 0, 255});
    SpriteBatch batch(log);
    batch.begin(view);
    batch.drawSprite(single.sprite("changing"), {});
    batch.end(target->renderer());
    const uint32_t middle = frame().at(160, 90);
    // Converted to std::string so that == compares characters, not the addresses of two literals.
    EXPECT_TRUE(std::string(colour) == "#f00" ? isRed(middle) : isBlue(middle));
  }
}

// The attributes go into the tag as they are, with either kind of quote. The drawing stays a 10 x
// 10 red square whatever size is declared.
std::string svgWith(const std::string& attributes) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
         "><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#f00\"/></svg>";
}

// The size comes from the <svg> tag; a huge one is refused before any pixel is made (drawing
// 30000 x 30000 at its own size used to crash).
TEST(SvgRasterizerTest, ReadsTheDeclaredSizeAndRefusesHugeOnes) {
  struct Case {
    const char* attributes;
    glm::ivec2 size;       // {0, 0}: refused
    const char* mentions;  // in the error when refused
  };
  // Width and height win over the viewBox, in pixels or in inches at 96 each: 2in is 192.
  // Percentages fall back to the viewBox, so 100% of "0 0 40 20" is 40 x 20. stroke-width must not
  // be taken for width, and 1e400 overflows a double, so it counts as no size.
  const Case cases[] = {
      {R"(width="120" height="60")", {120, 60}, ""},
      {R"(viewBox="0 0 300 110")", {300, 110}, ""},
      {R"(width='2in' height="96px" viewBox="0,0,10,10")", {192, 96}, ""},
      {R"(width="100%" height="100%" viewBox="0 0 40 20")", {40, 20}, ""},
      {R"(stroke-width="5" width="64" height="32")", {64, 32}, ""},
      {R"(width="30000" height="30000")", {0, 0}, "30000 x 30000"},
      {R"(viewBox="0 0 16384 10")", {0, 0}, "8192"},
      {R"(width="100in" height="1in")", {0, 0}, "9600"},
      {R"(width="1e400" height="10")", {0, 0}, "no size"},
      {R"(fill="red")", {0, 0}, "no size"},
      {R"(width="0" height="10")", {0, 0}, "no size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SvgRasterizer svg;
    const bool loaded = svg.loadFromMemory(svgWith(c.attributes), "art.svg");
    EXPECT_EQ(loaded, c.size.x > 0) << svg.error();
    // A refused drawing reports a natural size of {0, 0}, not the size that was too large.
    EXPECT_EQ(svg.naturalSize(), c.size);
    if (!loaded) {
      EXPECT_NE(svg.error().find("art.svg"), std::string::npos) << svg.error();
      EXPECT_NE(svg.error().find(c.mentions), std::string::npos) << svg.error();
    }
  }
}

TEST(SvgRasterizerTest, RefusesSurfacesLargerThanTheLimit) {
  QuietLog log;
  SvgRasterizer svg;
  ASSERT_TRUE(svg.loadFromMemory(svgWith(R"(width="4000" height="10")"), "strip.svg"));
  // Keeping the aspect, 10 pixels high is 4000 wide, within the limit; 20 high is not.
  SDL_Surface* strip = svg.rasterize(0, 10, log);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->w, 4000);
  // The caller owns the surface that rasterize() returns.
  SDL_FreeSurface(strip);
  // 20 high would be 8000 wide. That is below the 8192 named for declared sizes, so the limit on
  // surfaces is a separate, lower one.
  EXPECT_EQ(svg.rasterize(0, 20, log), nullptr);
  EXPECT_EQ(svg.rasterize(5000, 5000, log), nullptr);
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(SpriteLibraryTest, HugeSpriteIsAContentErrorAndDrawsAsAChecker) {
  const std::string path = (std::filesystem::temp_directory_path() / "velorra_huge_sprite.svg").string();
  {
    std::ofstream out(path);
    out << svgWith(R"(width="30000" height="30000")");
  }
  SpriteLibrary library(target->renderer(), log, view.pixelsPerUnit());
  EXPECT_FALSE(library.addSvg("huge", path));
  // The file can go before the lookup, since the placeholder does not depend on it.
  std::filesystem::remove(path);
  EXPECT_TRUE(library.sprite("huge").isPlaceholder);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("velorra_huge_sprite.svg"), std::string::npos) << log.errors()[0];
}

TEST_F(SpriteLibraryTest, SpriteDrawnLargerThanTheLimitKeepsItsShape) {
  // 400 x 200 units at 1 unit per world unit and 50 pixels per world unit: 20000 x 10000 pixels.
  SpriteLibrary library(target->renderer(), log, 50.0f);
  const std::string path = (std::filesystem::temp_directory_path() / "velorra_wide_sprite.svg").string();
  {
    std::ofstream out(path);
    out << svgWith(R"(width="400" height="200")");
  }
  // With 1 SVG unit per world unit the sprite is 400 world units wide. The long side is held to
  // the limit and the short one is scaled by the same factor, which keeps 2:1, while the world
  // size stays unclamped.
  ASSERT_TRUE(library.addSvg("wide", path, 1.0f));
  std::filesystem::remove(path);
  const Sprite& wide = library.sprite("wide");
  EXPECT_EQ(wide.texture->width(), SvgRasterizer::kMaxPixelSide);
  EXPECT_EQ(wide.texture->height(), SvgRasterizer::kMaxPixelSide / 2);
  EXPECT_FLOAT_EQ(wide.size.x, 400.0f);
}

TEST_F(SpriteLibraryTest, TextureCacheSharesAndFallsBack) {
  TextureCache cache(target->renderer(), log);
  // A height of 0 asks for the height that fits the width of 32.
  auto a = cache.loadSvg(dataPath("red.svg"), 32, 0);
  auto b = cache.loadSvg(dataPath("red.svg"), 32, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->width(), 32);
  EXPECT_EQ(a->height(), 32);  // aspect kept
  EXPECT_FALSE(cache.isPlaceholder(a));

  auto missing = cache.load(dataPath("nothing.png"));
  EXPECT_TRUE(cache.isPlaceholder(missing));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("nothing.png"), std::string::npos);

  // releaseUnused() drops textures nobody else holds, so these two references have to go first.
  b.reset();
  missing.reset();
  cache.releaseUnused();
  EXPECT_EQ(cache.size(), 1u);  // `a` is still held
}

TEST_F(SpriteLibraryTest, FrameSavesAsPng) {
  target->clear({10, 200, 30, 255});
  const std::string path = (std::filesystem::temp_directory_path() / "velorra_render_frame.png").string();
  ASSERT_TRUE(target->savePng(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  const PixelImage image = PixelImage::fromSurface(loaded, log);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);
  EXPECT_EQ(image.width(), 320);
  EXPECT_EQ(image.height(), 180);
  // The mask drops alpha from the top byte; 10, 200 and 30 are 0x0A, 0xC8 and 0x1E. The surface is
  // already freed, so the image must own its pixels.
  EXPECT_EQ(image.at(5, 5) & 0xFFFFFFu, 0x0AC81Eu);
}

TEST(RenderTargetTest, RejectsEmptyOffscreenSize) {
  QuietLog log;
  EXPECT_EQ(RenderTarget::createOffscreen(log, 0, 10), nullptr);
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
}  // namespace engine::test

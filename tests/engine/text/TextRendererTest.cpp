/*
 * Renders Latin and Arabic text and checks where the ink falls, since a picture shows joining,
 * direction and alignment that numbers alone could miss. The shaper breaks a string into lines and
 * runs and draws them on a surface; the text renderer turns that into a cached texture, using
 * faces from the font library. Layout tests question the shaper directly, and pixel tests mostly
 * read its surface without going through the cache. The renderer refers to the font library and to
 * the target's renderer, so both must outlive it.
 */
#include "engine/render/PixelImage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatch.h"
#include "engine/text/TextRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

namespace engine {
namespace {

// Ink = pixels with alpha (on a transparent text surface) or brightness (on a frame).
SDL_Rect inkBox(const PixelImage& image, bool useAlpha = true, int x0 = 0, int x1 = -1) {
  // x1 is exclusive, and a negative value stands for the right edge of the image.
  if (x1 < 0) x1 = image.width();
  // The box starts inside out, so the first ink pixel sets all four sides. If `right` is still -1
  // after the scan there was no ink, and the result is an empty rectangle.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = image.at(x, y);
      const int v = useAlpha ? PixelImage::alpha(p) : PixelImage::red(p);
      if (v < 128) continue;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Top-left position where `needle`'s alpha matches `hay`'s within `tolerance` levels.
std::optional<SDL_Point> findSubImage(const PixelImage& hay, const PixelImage& needle, int tolerance = 24) {
  // Rows are tried from the top and columns from the left, so the topmost match wins. A needle
  // larger than the image never enters the loops and gives nullopt. `same` in the inner conditions
  // ends a comparison at its first mismatch.
  for (int oy = 0; oy + needle.height() <= hay.height(); ++oy) {
    for (int ox = 0; ox + needle.width() <= hay.width(); ++ox) {
      bool same = true;
      for (int y = 0; same && y < needle.height(); ++y) {
        for (int x = 0; same && x < needle.width(); ++x) {
          same = std::abs(int(PixelImage::alpha(hay.at(ox + x, oy + y))) - int(PixelImage::alpha(needle.at(x, y)))) <=
                 tolerance;
        }
      }
      if (same) return SDL_Point{ox, oy};
    }
  }
  return std::nullopt;
}

// `r` is not clipped, so it has to lie inside the image.
PixelImage crop(const PixelImage& image, const SDL_Rect& r) {
  PixelImage out(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) out.set(x, y, image.at(r.x + x, r.y + y));
  return out;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.echo = false;
    target = RenderTarget::createOffscreen(log, 640, 200);
    ASSERT_NE(target, nullptr);
    fonts = std::make_unique<FontLibrary>(log);
    // The small capacity of 4 lets the cache test force an eviction with a few strings.
    text = std::make_unique<TextRenderer>(target->renderer(), *fonts, log, 4);
    style.pixelSize = 32;
  }
  void TearDown() override {
    // The renderer goes first, while the fonts it was built on still exist.
    text.reset();
    fonts.reset();
  }

  // Goes straight to the shaper, so the result does not depend on what the cache holds. The
  // surface belongs to the caller and is freed once its pixels are in the image.
  PixelImage draw(const std::string& s, const TextStyle& st) {
    SDL_Surface* surface = text->shaper().renderSurface(s, st);
    EXPECT_NE(surface, nullptr);
    PixelImage image = PixelImage::fromSurface(surface, log);
    SDL_FreeSurface(surface);
    return image;
  }

  Log log;
  std::unique_ptr<RenderTarget> target;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<TextRenderer> text;
  TextStyle style;
};

TEST_F(TextTest, LatinLabelInkLandsInItsBox) {
  auto label = text->render("Hello", style);
  ASSERT_NE(label, nullptr);
  target->clear({0, 0, 0, 255});
  SpriteBatch batch(log);
  batch.begin({});
  batch.drawScreenTexture(label->texture.get(), {100, 50, float(label->width), float(label->height)});
  batch.end(target->renderer());
  // The frame is opaque everywhere, so alpha would count the background as ink; red brightness on
  // black picks out the letters.
  const SDL_Rect ink = inkBox(target->readPixels(), false);
  EXPECT_GE(ink.x, 100);
  EXPECT_LE(ink.x, 106);
  EXPECT_GE(ink.y, 50);
  EXPECT_LE(ink.x + ink.w, 100 + label->width);
  EXPECT_LE(ink.y + ink.h, 50 + label->height);
  EXPECT_GT(ink.w, 60);  // five letters at 32 px
  EXPECT_GT(ink.h, 18);
}

TEST_F(TextTest, LinesFollowAlignmentWithinTheWrapWidth) {
  struct Case {
    TextAlign align;
    const char* text;
    int expectLeft, expectRight;  // -1: not checked
  };
  // Natural follows the direction of the paragraph, so Latin starts at the left and Arabic ends at
  // the right. An explicit Left wins over that, as the last case shows.
  const Case cases[] = {
      {TextAlign::Left, "Play", 0, -1},
      {TextAlign::Natural, "Play", 0, -1},
      {TextAlign::Right, "Play", -1, 300},
      {TextAlign::Natural, "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", -1, 300},  // Arabic paragraph: right
      {TextAlign::Left, "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " align " << int(c.align));
    TextStyle st = style;
    st.align = c.align;
    st.wrapWidth = 300;
    const PixelImage image = draw(c.text, st);
    // The surface is as wide as the wrap width even when the word is narrower; otherwise there
    // would be no room to align in.
    EXPECT_EQ(image.width(), 300);
    const SDL_Rect ink = inkBox(image);
    if (c.expectLeft >= 0) {
      EXPECT_LE(ink.x, c.expectLeft + 4);
    }
    if (c.expectRight >= 0) {
      EXPECT_GE(ink.x + ink.w, c.expectRight - 4);
    }
  }
  TextStyle centred = style;
  centred.align = TextAlign::Centre;
  centred.wrapWidth = 300;
  const SDL_Rect ink = inkBox(draw("Play", centred));
  EXPECT_NEAR(ink.x + ink.w / 2, 150, 4);
}

TEST_F(TextTest, WrapsLongTextIntoLinesThatFit) {
  TextStyle st = style;
  st.wrapWidth = 260;
  for (const char* s :
       {"Collect every heart before the bridge falls down",
        "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd8\xb9\xd9\x84\xd9\x8a\xd9\x83\xd9\x85 "
        "\xd9\x8a\xd8\xa7 \xd8\xa3\xd8\xb5\xd8\xaf\xd9\x82\xd8\xa7\xd8\xa1 "
        "\xd9\x87\xd8\xb0\xd9\x87 \xd8\xac\xd9\x85\xd9\x84\xd8\xa9 \xd8\xb7\xd9\x88\xd9\x8a\xd9\x84\xd8\xa9"}) {
    SCOPED_TRACE(s);
    const TextLayout layout = text->shaper().layout(s, st);
    EXPECT_GE(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 260);
    EXPECT_EQ(layout.width, 260);
    // Right-to-left lines end at the right edge, each of them.
    const PixelImage image = draw(s, st);
    if (layout.rightToLeft()) {
      // Lines are cut out one by one, because the ink box of the whole image would hide a single
      // line that stops short. 256 is the wrap width of 260 less 4 pixels of side bearing.
      for (size_t i = 0; i < layout.lines.size(); ++i) {
        PixelImage row = crop(image, {0, int(i) * layout.lineHeight, image.width(), layout.lineHeight});
        const SDL_Rect ink = inkBox(row);
        EXPECT_GE(ink.x + ink.w, 256) << "line " << i;
      }
    }
  }
  // One word wider than the wrap width is split rather than overflowing.
  st.wrapWidth = 60;
  const TextLayout split = text->shaper().layout("Unbreakable", st);
  EXPECT_GT(split.lines.size(), 1u);
  for (const TextLine& line : split.lines) EXPECT_LE(line.width, 60);
}

// Breaking lines used to measure the whole rest of the paragraph for every line and every word
// (a label of 100 000 characters took 10 s): now each line measures about its own length a few
// times over, and text past the limit is left off.
TEST_F(TextTest, LayoutWorkGrowsWithTheTextNotItsSquare) {
  TextStyle st = style;
  st.wrapWidth = 300;
  std::string words;
  while (words.size() < 7000) words += "tiny word ";
  // Without a space there is no word boundary to break at, which exercises the splitting of a
  // single long word.
  const std::string longWord(2000, 'w');
  for (const std::string& s : {words, longWord, words + "\n" + longWord}) {
    SCOPED_TRACE(s.size());
    const size_t before = text->shaper().measuredBytes();
    const TextLayout layout = text->shaper().layout(s, st);
    EXPECT_GT(layout.lines.size(), 20u);
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 300);
    // The counter is a running total, hence the difference. For 7000 characters the bound is 280
    // 000 bytes, while work growing with the square would be near 49 million.
    EXPECT_LT(text->shaper().measuredBytes() - before, 40 * s.size());
  }
  EXPECT_EQ(log.errorCount(), 0u);

  const std::string tooLong(TextShaper::kMaxTextLength + 5, 'x');
  const TextLayout cut = text->shaper().layout(tooLong, st);
  // The text is plain ASCII without spaces, so the bytes in all runs add up to the characters
  // kept.
  size_t shown = 0;
  for (const TextLine& line : cut.lines)
    for (const TextRun& run : line.runs) shown += run.utf8.size();
  EXPECT_EQ(shown, TextShaper::kMaxTextLength);
  EXPECT_EQ(log.errorCount(), 1u);
  EXPECT_TRUE(log.contains("a text of 10005 characters is cut to the first 10000"));
}

TEST_F(TextTest, ArabicIsJoinedAndRunsRightToLeft) {
  // "bnt": three joining letters; shaped, they are narrower than side by side alone.
  const char* word = "\xd8\xa8\xd9\x86\xd8\xaa";
  const char* letters[] = {"\xd8\xa8", "\xd9\x86", "\xd8\xaa"};
  const int shaped = inkBox(draw(word, style)).w;
  int alone = 0;
  // These are the layout widths of the letters on their own, compared with the ink width of the
  // joined word; the margin of 4 keeps rounding from deciding the result.
  for (const char* l : letters) alone += text->shaper().layout(l, style).lines[0].width;
  EXPECT_LT(shaped, alone - 4);

  // Alef first, then two short letters: only the alef reaches high, and it must be the
  // rightmost ink, since the first logical letter goes on the right.
  const PixelImage alef = draw("\xd8\xa7", style);
  const PixelImage rest = draw("\xd8\xa8\xd9\x86", style);
  const PixelImage full = draw("\xd8\xa7\xd8\xa8\xd9\x86", style);
  const int alefTop = inkBox(alef).y;
  const int restTop = inkBox(rest).y;
  // Checks the premise of this test in the font at hand: the alef must rise clearly above the
  // other letters, or the strip cut out below would not isolate it.
  ASSERT_LT(alefTop + 4, restTop);
  const SDL_Rect high = inkBox(crop(full, {0, 0, full.width(), restTop - 2}));
  ASSERT_GT(high.w, 0);
  const SDL_Rect all = inkBox(full);
  EXPECT_GT(high.x, all.x + all.w / 2) << "the alef is drawn on the left: text ran left to right";
  EXPECT_NEAR(high.x + high.w, all.x + all.w, 3);
}

TEST_F(TextTest, DigitsKeepTheirOrderInsideArabic) {
  const std::string mixed = "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xaf\xd8\xaf 1250";
  const PixelImage image = draw(mixed, style);
  const PixelImage digits = draw("1250", style);
  const PixelImage reversed = draw("0521", style);
  // Cropped to the ink, so that the margins around the digits do not have to match those in the
  // mixed line.
  const PixelImage digitInk = crop(digits, inkBox(digits));
  const auto at = findSubImage(image, digitInk);
  ASSERT_TRUE(at.has_value()) << "\"1250\" not found in the mixed line";
  // The reversed number must not be found. This also shows that the tolerance is tight enough to
  // tell the digits apart.
  EXPECT_FALSE(findSubImage(image, crop(reversed, inkBox(reversed))).has_value());
  // Arabic paragraph: the number, logically last, sits on the left.
  EXPECT_LT(at->x, image.width() / 3);
  // The Arabic word is joined too: the line has two runs.
  const TextLayout layout = text->shaper().layout(mixed, style);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].runs.size(), 2u);
  // Runs are stored from left to right as drawn, not in reading order, so the number comes before
  // the Arabic word that precedes it in the string.
  EXPECT_FALSE(layout.lines[0].runs[0].rightToLeft);
  EXPECT_TRUE(layout.lines[0].runs[1].arabic);
}

TEST_F(TextTest, CacheKeepsUnchangedTextAndEvictsTheOldest) {
  auto a = text->render("Score", style);
  EXPECT_EQ(text->render("Score", style), a);
  TextStyle red = style;
  red.colour = {255, 0, 0, 255};
  auto b = text->render("Score", red);
  EXPECT_NE(b, a);
  TextStyle wrapped = style;
  wrapped.wrapWidth = 200;
  EXPECT_NE(text->render("Score", wrapped), a);
  // Colour and wrap width are part of what identifies an entry, so one string makes three.
  EXPECT_EQ(text->size(), 3u);

  // Capacity 4: touch "a", add two more; "b" is now the least recent and goes.
  EXPECT_EQ(text->render("Score", style), a);
  text->render("One", style);
  text->render("Two", style);
  EXPECT_EQ(text->size(), 4u);
  EXPECT_EQ(text->render("Score", style), a);
  // `b` still holds the evicted text, so the new object cannot reuse its address and the
  // comparison means what it says.
  EXPECT_NE(text->render("Score", red), b);
}

TEST_F(TextTest, OddInputStillRenders) {
  // The literals are split because a hex escape takes in every hex digit that follows, and "abc"
  // would become part of it.
  for (const char* s : {"",
                        "\xff\xfe"
                        "abc",
                        "line one\n\nline three", "\xd8"}) {
    SCOPED_TRACE(testing::Message() << "text of " << std::strlen(s) << " bytes");
    auto r = text->render(s, style);
    // Empty text gives a real texture at least 1 pixel wide, so callers need no special case for
    // it.
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->texture, nullptr);
    EXPECT_GE(r->width, 1);
  }
  // The empty line between the two breaks counts as a line.
  EXPECT_EQ(text->shaper().layout("line one\n\nline three", style).lines.size(), 3u);

  // A malformed byte is drawn as U+FFFD; the line goes on after it.
  const TextLayout odd = text->shaper().layout(
      "ab\xff"
      "cdef",
      style);
  ASSERT_EQ(odd.lines.size(), 1u);
  std::string drawn;
  // The replacement character may land in a run of its own, so the runs are joined before looking.
  for (const TextRun& run : odd.lines[0].runs) drawn += run.utf8;
  EXPECT_EQ(drawn.substr(0, 2), "ab");
  EXPECT_NE(drawn.find("\xef\xbf\xbd"), std::string::npos);
  EXPECT_EQ(drawn.back(), 'f');
}

TEST_F(TextTest, PlacesTextInABox) {
  RenderedText t;
  t.width = 40;
  t.height = 20;
  struct Case {
    TextAlign align;
    TextVAlign valign;
    bool rtl;
    float x, y;
  };
  // The box starts at (10, 10) and is 100 x 100, the text 40 x 20. The far edges give 10 + 100 -
  // 40 = 70 and 10 + 100 - 20 = 90, the middle 10 + 60 / 2 = 40 and 10 + 80 / 2 = 50.
  const Case cases[] = {
      {TextAlign::Natural, TextVAlign::Top, false, 10, 10},
      {TextAlign::Natural, TextVAlign::Bottom, true, 70, 90},
      {TextAlign::Centre, TextVAlign::Middle, false, 40, 50},
      {TextAlign::Left, TextVAlign::Top, true, 10, 10},
  };
  for (const Case& c : cases) {
    TextStyle st;
    st.align = c.align;
    st.valign = c.valign;
    t.rightToLeft = c.rtl;
    const SDL_FRect r = TextRenderer::placeInBox({10, 10, 100, 100}, t, st);
    EXPECT_FLOAT_EQ(r.x, c.x);
    EXPECT_FLOAT_EQ(r.y, c.y);
  }
}

TEST(FontLibraryTest, FallsBackToTheNextFileFound) {
  FontLibraryDef def;
  // Candidates are tried in order. The second path must exist on the machine that runs the test.
  def.candidates[int(FontRole::Latin)] = {"/nonexistent/font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  Log log;
  FontLibrary fonts(log, def);
  EXPECT_EQ(fonts.path(FontRole::Latin), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  TTF_Font* f = fonts.font(FontRole::Latin, 20);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fonts.font(FontRole::Latin, 20), f);  // sizes are kept
  EXPECT_NE(fonts.font(FontRole::Latin, 21), f);
}

TEST(FontLibraryTest, NoFontAtAllIsAnErrorNotACrash) {
  FontLibraryDef def;
  for (auto& c : def.candidates) c = {"/nonexistent/font.ttf"};
  Log log;
  log.echo = false;
  FontLibrary fonts(log, def);
  // This lookup logs the Arabic error, and drawing "Hi" below logs the Latin one, which makes the
  // two.
  EXPECT_EQ(fonts.font(FontRole::Arabic, 20), nullptr);
  auto target = RenderTarget::createOffscreen(log, 64, 64);
  ASSERT_NE(target, nullptr);
  TextRenderer text(target->renderer(), fonts, log);
  EXPECT_EQ(text.render("Hi", {}), nullptr);
  // Layout still yields its line without a font; it is rendering that returns null, so callers
  // have to check for it.
  EXPECT_EQ(text.shaper().layout("Hi", {}).lines.size(), 1u);
  // Each missing face (Latin and Arabic here) is one error line, however often text is drawn.
  EXPECT_EQ(log.errorCount(), 2u);
  EXPECT_TRUE(log.contains("no font file for Arabic text; tried: /nonexistent/font.ttf"));
  EXPECT_EQ(text.render("Hi again", {}), nullptr);
  EXPECT_EQ(log.errorCount(), 2u);
}

}  // namespace
}  // namespace engine

#pragma once

#include "engine/text/FontLibrary.h"
#include "engine/text/TextStyle.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

// One stretch of a line with one direction and one font, ready to shape.
struct TextRun {
  std::string utf8;  // logical order; the shaper lays it out in `rightToLeft`
  bool rightToLeft = false;
  bool arabic = false;  // shaped with the Arabic font and script
  int x = 0;            // left edge within the line, pixels
  int width = 0;
};

// One line with its runs in visual order (left to right on screen).
struct TextLine {
  std::vector<TextRun> runs;
  int width = 0;
  bool rightToLeft = false;  // direction of the paragraph the line belongs to
};

// Lines of a whole string, before drawing.
struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0;       // widest line, or the wrap width when wider
  int lineHeight = 0;  // pixels between baselines
  int ascent = 0;      // baseline distance from a line's top
  int height() const { return int(lines.size()) * lineHeight; }
  // True when the first paragraph runs right to left.
  bool rightToLeft() const { return !lines.empty() && lines.front().rightToLeft; }
};

// Turns UTF-8 text into shaped, bidirectional lines: FriBidi finds the direction runs
// (so numbers keep their order inside Arabic), SDL_ttf/HarfBuzz shapes each run with
// its direction and script, lines are broken at spaces to fit the wrap width.
class TextShaper {
 public:
  // Longest text laid out, in code points; the rest of a longer one is left off (an error line).
  static constexpr size_t kMaxTextLength = 10000;

  // Drawing failures are error lines of `log`.
  TextShaper(FontLibrary& fonts, Log& log);

  // Lines and runs for `text` in `style`. Never fails: missing fonts give zero widths.
  TextLayout layout(const std::string& text, const TextStyle& style);
  // The text drawn on a new transparent ARGB surface (caller frees): lines placed by
  // style.align within the layout width. Empty text gives a 1-pixel-wide surface.
  // Null only when no font at all can be opened (logged).
  SDL_Surface* renderSurface(const std::string& text, const TextStyle& style);
  // Draws a layout made by layout() with the same style.
  SDL_Surface* renderLayout(const TextLayout& layout, const TextStyle& style);
  // Bytes of text shaped to measure widths so far: the work layouts took.
  size_t measuredBytes() const { return measuredBytes_; }

 private:
  struct Fonts {
    TTF_Font* latin = nullptr;
    TTF_Font* arabic = nullptr;
  };

  Fonts fontsFor(const TextStyle& style);
  TTF_Font* prepare(const Fonts& fonts, const TextRun& run);
  int measure(const Fonts& fonts, TextRun& run);
  // Runs of logical range [begin, end) of a paragraph in visual order.
  TextLine buildLine(const Fonts& fonts, const std::u32string& text, const std::vector<signed char>& levels,
                     size_t begin, size_t end, bool rightToLeft);

  FontLibrary& fonts_;
  Log& log_;
  size_t measuredBytes_ = 0;
};

}  // namespace engine

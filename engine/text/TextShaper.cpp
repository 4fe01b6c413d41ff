#include "engine/text/TextShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine {

namespace {

static_assert(sizeof(FriBidiLevel) == sizeof(signed char));

// UTF-8 to code points by FriBidi's converter. It does not check its input: a malformed byte comes
// out as U+0000 (which would end the text early in SDL_ttf), a surrogate or a value above
// U+10FFFF, and may take the next bytes with it. Those show as U+FFFD so what is drawn is valid
// UTF-8; content text is checked as UTF-8 when its JSON is read, so only code can pass such bytes.
std::u32string decodeUtf8(const std::string& s) {
  if (s.empty()) return {};
  std::vector<FriBidiChar> chars(s.size());
  const FriBidiStrIndex n =
      fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, s.data(), FriBidiStrIndex(s.size()), chars.data());
  std::u32string out(chars.begin(), chars.begin() + n);
  for (char32_t& c : out)
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  return out;
}

std::string encodeUtf8(const char32_t* s, size_t n) {
  if (n == 0) return {};
  std::vector<FriBidiChar> chars(s, s + n);
  std::string out(n * 4 + 1, '\0');  // at most four bytes a code point, and the terminator
  const FriBidiStrIndex bytes =
      fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, chars.data(), FriBidiStrIndex(n), out.data());
  out.resize(size_t(bytes));
  return out;
}

bool isArabic(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// The last of [first, limit) at which `fits` holds, for a `fits` that holds up to some point and
// not after it; nothing when it fails at `first`. Doubles the step and then halves it, so it asks
// about log2(limit - first) places at most twice.
template <class Fits>
std::optional<size_t> lastFitting(size_t first, size_t limit, const Fits& fits) {
  if (first >= limit || !fits(first)) return std::nullopt;
  size_t good = first, bad = limit;
  for (size_t step = 1; good + step < limit; step *= 2) {
    if (!fits(good + step)) {
      bad = good + step;
      break;
    }
    good += step;
  }
  while (bad - good > 1) {
    const size_t middle = good + (bad - good) / 2;
    (fits(middle) ? good : bad) = middle;
  }
  return good;
}

// Keeps the more opaque of two pixels: runs share one colour, and their boxes may
// overlap by a glyph's overhang without either run's ink being erased.
void compositeMax(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
  SDL_Surface* argb = src->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? src
                          : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  SDL_LockSurface(argb);
  SDL_LockSurface(dst);
  for (int y = 0; y < argb->h; ++y) {
    const int ty = dy + y;
    if (ty < 0 || ty >= dst->h) continue;
    const auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= dst->w) continue;
      if ((srow[x] >> 24) > (drow[tx] >> 24)) drow[tx] = srow[x];
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(argb);
  if (argb != src) SDL_FreeSurface(argb);
}

}  // namespace

TextShaper::TextShaper(FontLibrary& fonts, Log& log) : fonts_(fonts), log_(log) {}

TextShaper::Fonts TextShaper::fontsFor(const TextStyle& style) {
  Fonts f;
  f.latin = fonts_.font(style.bold ? FontRole::LatinBold : FontRole::Latin, style.pixelSize);
  f.arabic = fonts_.font(style.bold ? FontRole::ArabicBold : FontRole::Arabic, style.pixelSize);
  if (!f.latin) f.latin = f.arabic;
  if (!f.arabic) f.arabic = f.latin;
  return f;
}

TTF_Font* TextShaper::prepare(const Fonts& fonts, const TextRun& run) {
  TTF_Font* font = run.arabic ? fonts.arabic : fonts.latin;
  if (!font) return nullptr;
  TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, run.arabic ? "Arab" : "Latn");
  return font;
}

int TextShaper::measure(const Fonts& fonts, TextRun& run) {
  run.width = 0;
  TTF_Font* font = prepare(fonts, run);
  if (!font || run.utf8.empty()) return 0;
  measuredBytes_ += run.utf8.size();
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) == 0) run.width = w;
  return run.width;
}

TextLine TextShaper::buildLine(const Fonts& fonts, const std::u32string& text,
                               const std::vector<signed char>& paragraphLevels, size_t begin, size_t end,
                               bool rightToLeft) {
  TextLine line;
  line.rightToLeft = rightToLeft;
  if (begin >= end) return line;
  std::vector<signed char> levels(paragraphLevels.begin() + long(begin), paragraphLevels.begin() + long(end));
  // Whitespace at the end of a line takes the paragraph's level.
  for (size_t i = levels.size(); i-- > 0 && isSpace(text[begin + i]);) levels[i] = rightToLeft ? 1 : 0;

  struct Span {
    size_t from, to;
    signed char level;
  };
  std::vector<Span> spans;
  for (size_t i = 0; i < levels.size();) {
    size_t j = i;
    while (j < levels.size() && levels[j] == levels[i]) ++j;
    spans.push_back({i, j, levels[i]});
    i = j;
  }
  // Visual order: from the highest level down to the lowest odd one, reverse every
  // maximal sequence of spans at that level or above.
  signed char maxLevel = 0, minOdd = 127;
  for (const Span& s : spans) {
    maxLevel = std::max(maxLevel, s.level);
    if (s.level % 2 == 1) minOdd = std::min(minOdd, s.level);
  }
  for (int level = maxLevel; level >= minOdd && level > 0; --level) {
    for (size_t i = 0; i < spans.size();) {
      if (spans[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < spans.size() && spans[j].level >= level) ++j;
      std::reverse(spans.begin() + long(i), spans.begin() + long(j));
      i = j;
    }
  }
  int x = 0;
  for (const Span& s : spans) {
    TextRun run;
    run.utf8 = encodeUtf8(text.data() + begin + s.from, s.to - s.from);
    run.rightToLeft = s.level % 2 == 1;
    run.arabic = std::any_of(text.begin() + long(begin + s.from), text.begin() + long(begin + s.to), isArabic);
    run.x = x;
    x += measure(fonts, run);
    line.runs.push_back(std::move(run));
  }
  line.width = x;
  return line;
}

TextLayout TextShaper::layout(const std::string& text, const TextStyle& style) {
  TextLayout result;
  const Fonts fonts = fontsFor(style);
  std::u32string all = decodeUtf8(text);
  if (all.size() > kMaxTextLength) {
    log_.error("TextShaper: a text of " + std::to_string(all.size()) + " characters is cut to the first " +
               std::to_string(kMaxTextLength));
    all.resize(kMaxTextLength);
  }
  const bool anyArabic = std::any_of(all.begin(), all.end(), isArabic);
  for (TTF_Font* f : {fonts.latin, anyArabic ? fonts.arabic : nullptr}) {
    if (!f) continue;
    result.ascent = std::max(result.ascent, TTF_FontAscent(f));
    result.lineHeight = std::max(result.lineHeight, TTF_FontAscent(f) - TTF_FontDescent(f));
  }

  size_t paraStart = 0;
  while (paraStart <= all.size()) {
    size_t paraEnd = all.find(U'\n', paraStart);
    if (paraEnd == std::u32string::npos) paraEnd = all.size();
    std::u32string para = all.substr(paraStart, paraEnd - paraStart);
    if (!para.empty() && para.back() == U'\r') para.pop_back();

    const auto n = FriBidiStrIndex(para.size());
    std::vector<FriBidiCharType> types(para.size());
    std::vector<FriBidiBracketType> brackets(para.size());
    std::vector<FriBidiLevel> levels(para.size(), 0);
    std::vector<FriBidiChar> chars(para.begin(), para.end());
    FriBidiParType base = FRIBIDI_PAR_ON;
    bool rtl = false;
    if (n > 0) {
      fribidi_get_bidi_types(chars.data(), n, types.data());
      fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
      if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), 0);  // out of memory: show it left to right
      }
      rtl = FRIBIDI_IS_RTL(base);
    }
    std::vector<signed char> lv(levels.begin(), levels.end());

    // Greedy breaking at spaces; a word wider than the wrap width is split by letters. Widths
    // grow with the text, so the longest part that fits is found by doubling and then halving
    // its length: each line costs a few measurements of about its own length, never of the rest
    // of the paragraph.
    std::vector<size_t> breaks;  // ends of words
    for (size_t i = 1; i < para.size(); ++i)
      if (isSpace(para[i]) && !isSpace(para[i - 1])) breaks.push_back(i);
    size_t lineStart = 0;
    while (true) {
      size_t end = para.size();
      if (style.wrapWidth > 0 && lineStart < para.size()) {
        const auto fits = [&](size_t e) {
          size_t trimmed = e;
          while (trimmed > lineStart && isSpace(para[trimmed - 1])) --trimmed;
          return buildLine(fonts, para, lv, lineStart, trimmed, rtl).width <= style.wrapWidth;
        };
        // The longest start of the rest that fits, then the last word end within it.
        const auto longest = lastFitting(lineStart + 1, para.size() + 1, fits);
        if (!longest) {
          end = lineStart + 1;  // at least one letter per line, however narrow the wrap
        } else if (*longest < para.size()) {
          const auto word = std::upper_bound(breaks.begin(), breaks.end(), *longest);
          end = word != breaks.begin() && *(word - 1) > lineStart ? *(word - 1) : *longest;
        }
      }
      size_t trimmed = end;
      while (trimmed > lineStart && isSpace(para[trimmed - 1])) --trimmed;
      result.lines.push_back(buildLine(fonts, para, lv, lineStart, trimmed, rtl));
      result.lines.back().rightToLeft = rtl;
      lineStart = end;
      while (lineStart < para.size() && isSpace(para[lineStart])) ++lineStart;
      if (lineStart >= para.size()) break;
    }
    paraStart = paraEnd + 1;
  }
  for (const TextLine& line : result.lines) result.width = std::max(result.width, line.width);
  result.width = std::max(result.width, style.wrapWidth);
  return result;
}

SDL_Surface* TextShaper::renderSurface(const std::string& text, const TextStyle& style) {
  const Fonts fonts = fontsFor(style);
  if (!fonts.latin) {
    log_.error("TextShaper: no font to draw \"" + text + "\"");
    return nullptr;
  }
  return renderLayout(this->layout(text, style), style);
}

SDL_Surface* TextShaper::renderLayout(const TextLayout& layout, const TextStyle& style) {
  const Fonts fonts = fontsFor(style);
  if (!fonts.latin) return nullptr;
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, std::max(layout.width, 1), std::max(layout.height(), 1), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) {
    log_.error("TextShaper: cannot allocate " + std::to_string(layout.width) + "x" + std::to_string(layout.height()) +
               " text surface: " + SDL_GetError());
    return nullptr;
  }
  SDL_FillRect(canvas, nullptr, 0);
  SDL_Color ink = style.colour;
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    TextAlign align = style.align;
    if (align == TextAlign::Natural) align = line.rightToLeft ? TextAlign::Right : TextAlign::Left;
    int offset = 0;
    if (align == TextAlign::Right) offset = layout.width - line.width;
    if (align == TextAlign::Centre) offset = (layout.width - line.width) / 2;
    const int baseline = int(li) * layout.lineHeight + layout.ascent;
    for (const TextRun& run : line.runs) {
      if (run.utf8.empty() || run.width == 0) continue;
      TTF_Font* font = prepare(fonts, run);
      if (!font) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), ink);
      if (!glyphs) {
        log_.error("TextShaper: cannot draw \"" + run.utf8 + "\": " + TTF_GetError());
        continue;
      }
      compositeMax(canvas, glyphs, offset + run.x, baseline - TTF_FontAscent(font));
      SDL_FreeSurface(glyphs);
    }
  }
  return canvas;
}

}  // namespace engine

/*
 * Gives each render test a black off-screen target and the checks that judge its pixels by colour
 * and extent.
 */
#include "RenderFixture.h"

namespace engine::test {

std::vector<std::string> QuietLog::errors() const {
  std::vector<std::string> out;
  for (const Line& line : lines())
    if (line.severity == Severity::Error) out.push_back(line.text);
  return out;
}

SDL_Rect findPixels(const PixelImage& image, const std::function<bool(uint32_t)>& match) {
  // The bounds start inside out, so the first match sets all four; x1 stays -1 when nothing
  // matches.
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!match(image.at(x, y))) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, 0, 0};
  // Both ends are inclusive, hence the + 1: a single matching pixel gives a 1x1 rectangle.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// These tests leave a margin for rounding but reject blends: red at 128 over black is not red.
bool isRed(uint32_t p) { return PixelImage::red(p) > 200 && PixelImage::green(p) < 60 && PixelImage::blue(p) < 60; }
bool isGreen(uint32_t p) { return PixelImage::green(p) > 200 && PixelImage::red(p) < 60 && PixelImage::blue(p) < 60; }
bool isBlue(uint32_t p) { return PixelImage::blue(p) > 200 && PixelImage::red(p) < 60 && PixelImage::green(p) < 60; }
bool isWhite(uint32_t p) { return PixelImage::red(p) > 200 && PixelImage::green(p) > 200 && PixelImage::blue(p) > 200; }

void RenderFixture::SetUp() {
  target = RenderTarget::createOffscreen(log, 320, 180);
  ASSERT_NE(target, nullptr);
  view.centre = {0.0f, 0.0f};
  // 180 pixels over 2 * 1.8 units makes 50 pixels per unit.
  view.halfHeight = 1.8f;
  view.pixelWidth = 320;
  view.pixelHeight = 180;
  target->clear({0, 0, 0, 255});
}

}  // namespace engine::test

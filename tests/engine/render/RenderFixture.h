#pragma once

#include "engine/render/PixelImage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/View2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

inline std::string dataPath(const std::string& name) { return std::string(VELORRA_RENDER_TEST_DATA) + "/" + name; }

// A log that keeps quiet; errors() gives the texts of its error lines, oldest first.
class QuietLog : public Log {
 public:
  QuietLog() { echo = false; }
  std::vector<std::string> errors() const;
};

// Smallest rectangle holding every pixel for which `match` holds; w == 0 when none.
SDL_Rect findPixels(const PixelImage& image, const std::function<bool(uint32_t)>& match);
bool isRed(uint32_t p);
bool isGreen(uint32_t p);
bool isBlue(uint32_t p);
bool isWhite(uint32_t p);

// A 320x180 off-screen frame, 50 pixels per world unit, origin in the middle.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  PixelImage frame() const { return target->readPixels(); }

  // What the target and everything a test makes on it report.
  QuietLog log;
  std::unique_ptr<RenderTarget> target;
  View2D view;
};

}  // namespace engine::test

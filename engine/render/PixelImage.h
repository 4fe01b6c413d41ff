#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Log;

// A frame or picture in memory, 32-bit ARGB (0xAARRGGBB), rows top to bottom.
class PixelImage {
 public:
  PixelImage() = default;
  // Allocates width x height pixels filled with `fill`.
  PixelImage(int width, int height, uint32_t fill = 0);
  // Copies any surface, converting it to ARGB8888; empty on failure (logged).
  static PixelImage fromSurface(SDL_Surface* surface, Log& log);

  int width() const { return width_; }
  int height() const { return height_; }
  bool isEmpty() const { return pixels_.empty(); }
  // Pixel at (x, y) from the top-left; 0 outside the image.
  uint32_t at(int x, int y) const;
  // Writes a pixel; ignored outside the image.
  void set(int x, int y, uint32_t argb);
  std::vector<uint32_t>& pixels() { return pixels_; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }

  // Writes a PNG; false with an error line naming the path when it cannot.
  bool savePng(const std::string& path, Log& log) const;

  static uint8_t alpha(uint32_t p) { return uint8_t(p >> 24); }
  static uint8_t red(uint32_t p) { return uint8_t(p >> 16); }
  static uint8_t green(uint32_t p) { return uint8_t(p >> 8); }
  static uint8_t blue(uint32_t p) { return uint8_t(p); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace engine

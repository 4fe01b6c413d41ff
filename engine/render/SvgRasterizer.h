#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Log;

// One SVG document kept in memory so it can be rasterised again at any size.
class SvgRasterizer {
 public:
  // Largest width or height an SVG may declare, in its user units. Bigger drawings are refused
  // before any pixel is made: rasterising one at its own size would take gigabytes.
  static constexpr int kMaxDeclaredSide = 8192;
  // Largest side of a rasterised surface.
  static constexpr int kMaxPixelSide = 4096;

  // How much loading checks: the whole drawing parses (content checks), or only the <svg> tag
  // and its size (the drawing is parsed when it is rasterised, which reports a failure then).
  enum class Check { Drawing, SizeOnly };

  // Reads and parses `path`. False when the file is missing or not a usable SVG;
  // error() then says which file and why.
  bool load(const std::string& path, Check check = Check::Drawing);
  // Parses SVG text already in memory; `name` is used in errors.
  bool loadFromMemory(std::string data, const std::string& name, Check check = Check::Drawing);

  bool isLoaded() const { return naturalSize_.x > 0; }
  const std::string& error() const { return error_; }
  // Size in SVG user units (its width/height, else its viewBox), read from the <svg> tag.
  glm::ivec2 naturalSize() const { return naturalSize_; }

  // The SVG's text as read.
  const std::string& text() const { return data_; }

  // A new ARGB surface of pixelWidth x pixelHeight (one of them 0 keeps the aspect), each at
  // most kMaxPixelSide; caller frees it. Null on failure (an error line of `log`).
  SDL_Surface* rasterize(int pixelWidth, int pixelHeight, Log& log) const;
  // The same, with the failure in *error instead; safe on several threads at once.
  SDL_Surface* rasterize(int pixelWidth, int pixelHeight, std::string* error) const;

  // Names what turns SVG text into pixels here (this code and the image library's version):
  // part of the key of rasterised pixels kept on disk, so a change makes them again.
  static const std::string& version();

 private:
  std::string data_;
  std::string name_;
  std::string error_;
  glm::ivec2 naturalSize_{0, 0};
};

}  // namespace engine

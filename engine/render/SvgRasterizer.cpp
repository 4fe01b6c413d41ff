#include "engine/render/SvgRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/io/RegularFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// The value of attribute `name` in the text of one start tag, or nothing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  std::size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    const std::size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i])) && tag[i] != '>') ++i;
    const std::string_view found = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i++];
    const std::size_t close = tag.find(quote, i);
    if (close == std::string_view::npos) return std::nullopt;
    if (found == name) return tag.substr(i, close - i);
    i = close + 1;
  }
  return std::nullopt;
}

// A length in user units (absolute units at 96 per inch); nothing for a relative length
// (percent, em) or text that is not a number.
std::optional<double> userUnits(std::string_view text) {
  const std::string value(text);
  const char* begin = value.c_str();
  char* end = nullptr;
  const double number = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(number)) return std::nullopt;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  if (unit.empty() || unit == "px") return number;
  if (unit == "pt") return number * 96.0 / 72.0;
  if (unit == "pc") return number * 16.0;
  if (unit == "mm") return number * 96.0 / 25.4;
  if (unit == "cm") return number * 96.0 / 2.54;
  if (unit == "in") return number * 96.0;
  return std::nullopt;
}

// The width and height of a viewBox "minX minY width height".
std::optional<std::pair<double, double>> viewBoxSize(std::string_view text) {
  std::string value(text);
  for (char& c : value)
    if (c == ',') c = ' ';
  std::istringstream in(value);
  double minX = 0, minY = 0, width = 0, height = 0;
  if (!(in >> minX >> minY >> width >> height) || !std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
  return std::pair{width, height};
}

}  // namespace

bool SvgRasterizer::load(const std::string& path, Check check) {
  // Sprites are a few KB; a larger file (or a FIFO or device in its place) is refused unread.
  constexpr std::size_t kMaxFileBytes = 16u << 20;
  std::string text, problem;
  RegularFile::Result read = RegularFile::read(path, kMaxFileBytes, &text, &problem);
  if (read != RegularFile::Result::Read) {
    naturalSize_ = {0, 0};
    error_ = path + ": cannot open SVG file" + (read == RegularFile::Result::Missing ? std::string() : ": " + problem);
    return false;
  }
  return loadFromMemory(std::move(text), path, check);
}

bool SvgRasterizer::loadFromMemory(std::string data, const std::string& name, Check check) {
  data_ = std::move(data);
  name_ = name;
  error_.clear();
  naturalSize_ = {0, 0};
  const size_t open = data_.find("<svg");
  if (open == std::string::npos) {
    error_ = name + ": not an SVG document (no <svg> element)";
    return false;
  }
  // SDL_image leaks on a cut-off <svg> tag; catch that case here with a clearer message.
  if (data_.find('>', open) == std::string::npos) {
    error_ = name + ": the <svg> tag is not closed (file cut short?)";
    return false;
  }
  // The size comes from the tag itself: rasterising at the natural size to learn it would let a
  // file that declares a huge drawing allocate gigabytes.
  const std::string_view tag = std::string_view(data_).substr(open, data_.find('>', open) + 1 - open);
  const auto viewBox = attribute(tag, "viewBox");
  const auto box = viewBox ? viewBoxSize(*viewBox) : std::nullopt;
  const auto widthText = attribute(tag, "width");
  const auto heightText = attribute(tag, "height");
  std::optional<double> width = widthText ? userUnits(*widthText) : std::nullopt;
  std::optional<double> height = heightText ? userUnits(*heightText) : std::nullopt;
  if (!width && box) width = box->first;
  if (!height && box) height = box->second;
  if (!width || !height) {
    error_ = name + ": SVG declares no size (width and height, or a viewBox)";
    return false;
  }
  if (!(*width >= 0.5 && *height >= 0.5)) {
    error_ = name + ": SVG has no size";
    return false;
  }
  if (*width > kMaxDeclaredSide || *height > kMaxDeclaredSide) {
    std::ostringstream message;
    message << name << ": SVG declares " << *width << " x " << *height << ", more than the " << kMaxDeclaredSide
            << " x " << kMaxDeclaredSide << " a sprite may be";
    error_ = message.str();
    return false;
  }
  const glm::ivec2 declared{int(std::lround(*width)), int(std::lround(*height))};
  if (check == Check::SizeOnly) {
    naturalSize_ = declared;
    return true;
  }
  // A small rasterisation checks that the drawing itself parses.
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), int(data_.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, std::min(declared.x, 8), std::min(declared.y, 8)) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    error_ = name + ": cannot parse SVG: " + IMG_GetError();
    return false;
  }
  SDL_FreeSurface(surface);
  naturalSize_ = declared;
  return true;
}

SDL_Surface* SvgRasterizer::rasterize(int pixelWidth, int pixelHeight, Log& log) const {
  std::string error;
  SDL_Surface* surface = rasterize(pixelWidth, pixelHeight, &error);
  if (!surface) log.error(error);
  return surface;
}

SDL_Surface* SvgRasterizer::rasterize(int pixelWidth, int pixelHeight, std::string* error) const {
  if (!isLoaded()) {
    *error = "SvgRasterizer: nothing loaded to rasterise";
    return nullptr;
  }
  // One side 0 keeps the aspect: work it out here so the limit holds for it too.
  double width = pixelWidth, height = pixelHeight;
  if (width == 0 && height > 0) width = std::max(1.0, std::round(height * naturalSize_.x / naturalSize_.y));
  if (height == 0 && width > 0) height = std::max(1.0, std::round(width * naturalSize_.y / naturalSize_.x));
  if (!(width >= 1 && height >= 1 && width <= kMaxPixelSide && height <= kMaxPixelSide)) {
    *error = name_ + ": cannot rasterise at " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) +
             ": each side must be 1 to " + std::to_string(kMaxPixelSide) + " pixels";
    return nullptr;
  }
  pixelWidth = int(width);
  pixelHeight = int(height);
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), int(data_.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, pixelWidth, pixelHeight) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    *error = name_ + ": cannot rasterise at " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) + ": " +
             IMG_GetError();
  }
  return surface;
}

const std::string& SvgRasterizer::version() {
  // Bumped whenever this code changes the pixels it makes.
  static const std::string text = [] {
    const SDL_version* image = IMG_Linked_Version();
    return "svg-1 image-" + std::to_string(image->major) + "." + std::to_string(image->minor) + "." +
           std::to_string(image->patch);
  }();
  return text;
}

}  // namespace engine

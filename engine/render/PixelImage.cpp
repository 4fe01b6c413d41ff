/*
 * Keeps a picture as one tightly packed array of ARGB values, fills it from SDL surfaces and
 * encodes it as a PNG file. Pixels are found at y * width + x, and at and set check the bounds
 * before using that index. For saving, the pixels are rearranged into RGBA rows, compressed with
 * zlib and wrapped in chunks, and the complete file is built in memory before it is written.
 */
#include "engine/render/PixelImage.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace engine {

// Negative sizes become 0, which gives an empty image. The pixel count reads width_ and height_,
// so both must stay declared before pixels_.
PixelImage::PixelImage(int width, int height, uint32_t fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(size_t(width_) * size_t(height_), fill) {}

PixelImage PixelImage::fromSurface(SDL_Surface* surface, Log& log) {
  if (!surface) return {};
  // The conversion makes a new surface that is freed below; the caller's surface is not freed
  // here.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    log.error(std::string("PixelImage: cannot convert surface: ") + SDL_GetError());
    return {};
  }
  PixelImage image(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // Copied row by row because a surface's pitch may be larger than width * 4, while pixels_ has
    // no padding.
    std::memcpy(&image.pixels_[size_t(y) * size_t(argb->w)],
                static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch), size_t(argb->w) * 4);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return image;
}

uint32_t PixelImage::at(int x, int y) const {
  // Without the x check, (4, 0) in an image 4 wide would read index 4, which is pixel (0, 1).
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void PixelImage::set(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = argb;
}

namespace {

// Shifting makes the result independent of the machine's byte order: 1280 becomes 00 00 05 00.
void putBigEndian(std::string& out, uint32_t v) {
  const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(bytes, 4);
}

// One chunk: length, type, data and the CRC-32 of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, uint32_t(data.size()));
  // Taken after the length is written, because the CRC leaves the length out.
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start), uInt(out.size() - start));
  putBigEndian(out, uint32_t(crc));
}

}  // namespace

bool PixelImage::savePng(const std::string& path, Log& log) const {
  if (isEmpty()) {
    log.error(path + ": cannot save an empty image");
    return false;
  }
  // Encoded here over zlib at its fastest level: a run that saves a frame waits for it, and the
  // image library's default level took some 45 ms for 1280x720. Rows are RGBA, unfiltered.
  const std::size_t rowBytes = 1 + std::size_t(width_) * 4;
  // The zero fill also supplies the filter byte that starts each row, which the loop skips with
  // its + 1; a row 1280 wide takes 5121 bytes.
  std::string raw(rowBytes * std::size_t(height_), '\0');
  for (int y = 0; y < height_; ++y) {
    char* row = raw.data() + std::size_t(y) * rowBytes + 1;
    const uint32_t* from = &pixels_[std::size_t(y) * std::size_t(width_)];
    for (int x = 0; x < width_; ++x) {
      // PNG wants the bytes in the order R, G, B, A, so 0x80FF0000 is stored as FF 00 00 80.
      const uint32_t p = from[x];
      row[x * 4 + 0] = char(red(p));
      row[x * 4 + 1] = char(green(p));
      row[x * 4 + 2] = char(blue(p));
      row[x * 4 + 3] = char(alpha(p));
    }
  }
  std::string packed(compressBound(uLong(raw.size())), '\0');
  // Passes in the room available and comes back as the bytes used. compressBound gives the worst
  // case, so the output fits, and the resize below cuts off the unused rest.
  uLongf packedSize = uLongf(packed.size());
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                uLong(raw.size()), Z_BEST_SPEED) != Z_OK) {
    log.error(path + ": cannot write PNG: the pixels do not compress");
    return false;
  }
  packed.resize(packedSize);

  std::string header;
  putBigEndian(header, uint32_t(width_));
  putBigEndian(header, uint32_t(height_));
  header += std::string{char(8), char(6), char(0), char(0), char(0)};  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string file("\x89PNG\r\n\x1a\n", 8);
  putChunk(file, "IHDR", header);
  putChunk(file, "IDAT", packed);
  putChunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.data(), std::streamsize(file.size()));
  // A failed open or write leaves the stream in a failed state, so this one check covers opening,
  // writing and flushing.
  if (!out.flush()) {
    log.error(path + ": cannot write PNG: " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace engine

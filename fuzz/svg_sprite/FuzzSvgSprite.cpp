// An SVG sprite from the fuzzer: parsed as the check parses it, then rasterised at a small size
// as a run draws it.
#include <SDL_surface.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/SvgRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SvgRasterizer svg;
  if (!svg.loadFromMemory(std::string(reinterpret_cast<const char*>(data), size), "fuzz.svg")) return 0;
  engine::Log log;
  log.echo = false;
  if (SDL_Surface* surface = svg.rasterize(64, 0, log)) SDL_FreeSurface(surface);
  return 0;
}

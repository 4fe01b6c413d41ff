// Checks that a saved frame shows the game: not blank or one colour, the sky above, and the
// HUD's pause button in the top-right corner. Usage: png_check FILE.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/render/PixelImage.h"

using engine::PixelImage;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_check FILE.png\n");
    return 2;
  }
  SDL_Surface* s = IMG_Load(argv[1]);
  if (!s) {
    std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  engine::Log log;
  PixelImage img = PixelImage::fromSurface(s, log);
  SDL_FreeSurface(s);
  int w = img.width(), h = img.height();
  if (w < 320 || h < 180) {
    std::fprintf(stderr, "png_check: frame too small (%dx%d)\n", w, h);
    return 1;
  }
  std::unordered_map<uint32_t, int> colours;
  for (uint32_t p : img.pixels()) ++colours[p | 0xff000000u];
  int most = 0;
  for (auto& [c, n] : colours) most = std::max(most, n);
  double share = double(most) / double(img.pixels().size());
  // Sky: blue clearly above red in the top quarter, away from the HUD.
  int sky = 0, skyTotal = 0;
  for (int y = h / 8; y < h / 4; ++y)
    for (int x = w / 3; x < w / 2; ++x, ++skyTotal) {
      uint32_t p = img.at(x, y);
      sky += PixelImage::blue(p) > PixelImage::red(p) + 40;
    }
  // The pause button: light blue face in the top-right 10% of the frame.
  int button = 0;
  for (int y = 0; y < h / 6; ++y)
    for (int x = w - w / 10; x < w; ++x) {
      uint32_t p = img.at(x, y);
      button += PixelImage::blue(p) > 200 && PixelImage::green(p) > 150 && PixelImage::red(p) < 140;
    }
  std::printf("png_check: %dx%d colours=%zu top-colour-share=%.2f sky=%d/%d button=%d\n", w, h, colours.size(), share,
              sky, skyTotal, button);
  bool ok = colours.size() > 200 && share < 0.6 && sky > skyTotal * 8 / 10 && button > 100;
  if (!ok) std::fprintf(stderr, "png_check: %s does not look like the game\n", argv[1]);
  return ok ? 0 : 1;
}

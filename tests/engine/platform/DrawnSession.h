#pragma once
// What the frame tests share: a real session on the shipped content with a store folder of its
// own, drawing off-screen, stepped with a fixed frame time; and pixel counting by region.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app/GameSession.h"
#include "engine/render/PixelImage.h"

class DrawnSession {
 public:
  // Opens the content with a fresh store named after `tag`; false with *error set.
  bool open(const std::string& tag, std::string* error) {
    prefsDir = std::filesystem::temp_directory_path() / ("velorra-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefsDir);
    GameSession::Options o;
    o.contentRoot = VELORRA_SOURCE_CONTENT;
    o.prefsFolder = prefsDir.string();
    o.echoLog = false;
    return session.open(o, error);
  }
  ~DrawnSession() {
    session.close();
    std::error_code ignored;
    std::filesystem::remove_all(prefsDir, ignored);
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      session.input().beginFrame();
      session.frame(1.0 / 60.0);
    }
  }
  engine::PixelImage frame() {
    session.graphics()->renderer().drawFrame();
    return session.graphics()->target().readPixels();
  }

  GameSession session;
  std::filesystem::path prefsDir;
};

// Pixels of `image` inside `r` (clipped to the image) for which `match` holds.
inline int countPixels(const engine::PixelImage& image, SDL_Rect r, const std::function<bool(uint32_t)>& match) {
  int n = 0;
  for (int y = std::max(0, r.y); y < std::min(image.height(), r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(image.width(), r.x + r.w); ++x) n += match(image.at(x, y));
  return n;
}

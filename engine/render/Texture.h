#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

class Log;

// Owns one SDL texture and knows its size. Must be freed before its renderer.
class Texture {
 public:
  // Takes ownership of `texture` (may be null: then the size is 0x0).
  explicit Texture(SDL_Texture* texture);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Uploads a surface (not freed here), alpha blending on. Null on failure (logged).
  static std::shared_ptr<Texture> fromSurface(SDL_Renderer* renderer, SDL_Surface* surface, Log& log);

  SDL_Texture* sdl() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine

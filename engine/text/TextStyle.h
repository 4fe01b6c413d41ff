#pragma once

#include <SDL_pixels.h>

namespace engine {

// Horizontal placement of each line. Natural: right for right-to-left paragraphs, left otherwise.
enum class TextAlign { Natural, Left, Centre, Right };
// Vertical placement of the text block inside a box (see TextRenderer::placeInBox).
enum class TextVAlign { Top, Middle, Bottom };

// How a string is drawn.
struct TextStyle {
  int pixelSize = 24;  // em size in pixels
  bool bold = false;
  SDL_Color colour{255, 255, 255, 255};
  TextAlign align = TextAlign::Natural;
  TextVAlign valign = TextVAlign::Top;
  int wrapWidth = 0;  // pixels; 0 = break only at '\n'
};

}  // namespace engine

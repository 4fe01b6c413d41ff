#pragma once

namespace engine {

class RenderSystem;

// Something drawn over the world each frame in window pixels (the user interface), after the
// world and before the frame is shown or saved.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  // `width` x `height`: the whole output in pixels; the viewport is reset to it.
  virtual void drawOverlay(RenderSystem& renderer, int width, int height) = 0;
};

}  // namespace engine

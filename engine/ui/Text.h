#pragma once
#include "engine/core/TypeInfo.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// A text label of a canvas, laid out in its rectangle.
class Text : public TextLabel {
 public:
  // Wraps lines longer than the rectangle.
  bool wrap = true;
  // Vertical placement in the rectangle: 0 top, 1 middle, 2 bottom.
  int verticalAlignment = 1;

  static void describe(TypeInfo<Text>& t);
};

// A label placed in view coordinates (0..1 across and up the screen), drawn over the scene.
class ScreenText : public TextLabel {
 public:
  // Pixel offset from the anchored place.
  glm::vec2 pixelOffset{0.f};

  // Listed by ActiveComponents while active and enabled (the interface overlay draws from it).
  void onActivate() override;
  void onDeactivate() override;
  static void describe(TypeInfo<ScreenText>& t);
};

}  // namespace engine

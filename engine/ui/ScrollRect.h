#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A scrolling area: its rectangle shows part of `content` (a child anchored at its top, which may
// be taller), clipped to the rectangle when `mask` is on; presses outside it do not reach the
// buttons of the hidden part. A pointer pressed inside drags the content up and down, and a
// selection moved to a button of the content scrolls it into view.
class ScrollRect : public Component {
 public:
  Ref<SceneObject> content;
  bool mask = true;

  // How far the content is scrolled up, in canvas units (0: its top at the area's top).
  float scrollPosition() const { return scroll_; }
  void setScrollPosition(float y);
  // The farthest the content can scroll: its height beyond the area's.
  float maxScroll() const;

  void onFrame() override;
  static void describe(TypeInfo<ScrollRect>& t);

  // False when `point` (canvas units) lies outside a masking scrolling area holding `object`.
  static bool shows(const SceneObject& object, glm::vec2 point, glm::ivec2 screen);

 private:
  glm::ivec2 screen() const;
  void apply();

  float scroll_ = 0.f;
  bool dragging_ = false;
  float lastPointerY_ = 0.f;
  Ref<SceneObject> lastSelected_;
};

}  // namespace engine
